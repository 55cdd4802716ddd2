/*
 * Resolves a function name to the handle a call would run, by interning the name as an index and
 * looking that index up in the scope of the executing function. The inputs take part in the
 * lookup, so the answer can differ with their classes.
 */
#include "foundation/findCalledFunction.h"

#include <dispatcher/Mdispatcher.h>

#include "foundation/OutOfMemory.h"

namespace tesk {

int internFunctionIndex(Mdispatcher& dispatcher, const char* name)
{
    // The name hash grows on a new name; its failure is the library's out-of-memory error.
    return translateOutOfMemory([&] {
        return dispatcher.set_hfuncname_to_funcidx(
            ut_namehash_add(dispatcher.get_namehash(kFunctionNameHash), name));
    });
}

Mfunction_handle* findCalledFunction(Mdispatcher& dispatcher, const char* name, int nin, vqArray_tag** args)
{
    Mfh_DOVRIK_fn* scope = Mdispatcher::GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack();
    const int index = internFunctionIndex(dispatcher, name);
    Mfunction_handle* binding = dispatcher.get_binding(scope, index);
    Mfunction_handle* function = binding ? binding->lookup(nin, args) : nullptr;
    // With a best case match, the dispatcher's own lookup replaces the binding's result, even if
    // it answers null.
    if (dispatcher.GetBestCaseMatch(scope, index))
        function = dispatcher.lookup(scope, index, nin, args, nullptr);
    return function;
}

} // namespace tesk
