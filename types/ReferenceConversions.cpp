#include "types/ReferenceConversions.h"

#include <tesk/omObjectArray.h>
#include <tesk/teskHostHooks.h>

#include "classes/COSClassI.h"
#include "classes/omObjectArrayI.h"
#include "types/ArrayReferenceWalk.h"

namespace tesk {

namespace {

vqArray_tag* unshared(vqArray_tag* array)
{
    return vqIsShared(array) ? vqUnshareEx(array) : array;
}

// A function handle takes data of its own, apart from the arrays that shared it.
bool unshareFunctionHandle(WalkState& state, vqArray_tag* leaf, vqArray_tag*& out)
{
    if (leaf->classID() != vqFunctionClass)
        return false;
    out = vqUnshareEx(state.unsharePath());
    return true;
}

// Walks the array with the handler; a root that carries a root record is marked as held by a
// property value (internal) or as the language's again (external).
template <class Leaf>
vqArray_tag* convertReferences(vqArray_tag* array, bool olderSystem, bool internal)
{
    WalkState state(array);
    Leaf leaf;
    vqArray_tag* root = state.walk(leaf);
    if (vqHasRootRecord(root)) {
        if (olderSystem)
            vqSetIsReferencedByOldSystem(root, internal);
        vqSetIsRootOnArray(root, !internal);
    }
    return root;
}

} // namespace

bool ExtToIntConv::operator()(WalkState& state, vqArray_tag* leaf, vqArray_tag*& out) const
{
    if (isObjectArray(leaf)) {
        out = unshared(state.unsharePath());
        const bool wasRoot = vqSetIsRootOnArray(out, true);
        omMakeRefsInternal(out);
        vqSetIsRootOnArray(out, wasRoot);
        return true;
    }
    if (teskIsHandle(leaf)) {
        out = unshared(state.unsharePath());
        // The hook converts in place; what it gives back is not the value's.
        omMakeZUVRefsInternal(out);
        return true;
    }
    return unshareFunctionHandle(state, leaf, out);
}

bool IntToExtConv::operator()(WalkState& state, vqArray_tag* leaf, vqArray_tag*& out) const
{
    if (isObjectArray(leaf)) {
        out = state.unsharePath();
        if (!vqIsShared(out)) {
            omMakeRefsExternal(out);
            return true;
        }
        // Another variable holds the same references; a copy of the array may take external
        // ones only when its class allows copying them without root records; otherwise the array
        // leaves still holding internal ones.
        COSClassI* cls = omGetHomogeneousClass(out, false);
        if (cls && !cls->usesRootRecords()) {
            out = vqUnshareEx(out);
            omMakeNewRefsExternal(out);
        }
        return true;
    }
    if (teskIsHandle(leaf)) {
        out = state.unsharePath();
        if (vqIsShared(out))
            out = vqUnshareEx(out);
        else
            omMakeZUVRefsExternal(out);
        return true;
    }
    return unshareFunctionHandle(state, leaf, out);
}

vqArray_tag* convertReferencesToInternal(vqArray_tag* array, bool olderSystem)
{
    return convertReferences<ExtToIntConv>(array, olderSystem, true);
}

vqArray_tag* convertReferencesToExternal(vqArray_tag* array, bool olderSystem)
{
    return convertReferences<IntToExtConv>(array, olderSystem, false);
}

} // namespace tesk
