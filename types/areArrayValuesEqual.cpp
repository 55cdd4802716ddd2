#include "types/areArrayValuesEqual.h"

#include <dispatcher/Mdispatcher.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"

namespace tesk {
namespace {

// The function a call of the name from the code now running reaches with these inputs, so that
// a method of the arrays' class comes before the built-in; null when there is none.
Mfunction_handle* findFunction(Mdispatcher& dispatcher, const char* name, vqArray_tag** args)
{
    Mfh_DOVRIK_fn* scope = Mdispatcher::GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack();
    const int index = dispatcher.set_hfuncname_to_funcidx(
        ut_namehash_add(dispatcher.get_namehash(kFunctionNameHash), name));
    Mfunction_handle* binding = dispatcher.get_binding(scope, index);
    Mfunction_handle* function = binding ? binding->lookup(2, args) : nullptr;
    if (dispatcher.GetBestCaseMatch(scope, index))
        function = dispatcher.lookup(scope, index, 2, args, nullptr);
    return function;
}

} // namespace

bool areArrayValuesEqual(const vqArray_tag* a, const vqArray_tag* b, bool nansDiffer)
{
    // Made on the caller's array list, before the call's own contexts, and destroyed after
    // they are left, however the call ends.
    vqArray_tag* empty = (!a || !b) ? vqCreateDoubleMatrix(0, 0, vqReal) : nullptr;
    ScopeExit destroyEmpty([empty] { vqDestroyArray(empty); });
    vqArray_tag* args[]
        = { const_cast<vqArray_tag*>(a ? a : empty), const_cast<vqArray_tag*>(b ? b : empty) };

    Mdispatcher* dispatcher = Mdispatcher::pDMain;
    if (!dispatcher)
        return vqAreMatricesEqualNanOptional(args[0], args[1], nansDiffer);

    Mfunction_handle* function
        = findFunction(*dispatcher, nansDiffer ? "isequal" : "isequalwithequalnans", args);
    // With no function to call there is no answer that the values are equal.
    if (!function)
        return false;

    vq::TemporaryScope temporaries;
    vqArray_tag* out[1] = {};
    function->dispatch_fh(1, out, 2, args);
    // Read before the array-list context goes, which frees the output.
    return out[0] && out[0]->classID() != vqUnknownClass && vqGetScalarInt(out[0]) != 0;
}

} // namespace tesk
