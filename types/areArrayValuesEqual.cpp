#include "types/areArrayValuesEqual.h"

#include <dispatcher/Mdispatcher.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "foundation/findCalledFunction.h"

namespace tesk {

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
        = findCalledFunction(*dispatcher, nansDiffer ? "isequal" : "isequalwithequalnans", 2, args);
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
