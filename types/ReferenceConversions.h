// The leaf handlers of the reference-conversion walk: object references inside an array become
// internal when the array goes into a property value and external when it leaves one.
#pragma once

#include <vq/vq.h>

namespace tesk {

class WalkState;

/// Makes the references of object arrays, older-system handles and function handles internal,
/// unsharing each first so that only the array being stored changes.
struct ExtToIntConv {
    bool operator()(WalkState& state, vqArray_tag* leaf, vqArray_tag*& out) const;
};

/// Makes them external again, unsharing what it changes.
struct IntToExtConv {
    bool operator()(WalkState& state, vqArray_tag* leaf, vqArray_tag*& out) const;
};

/// Converts every reference inside the array and marks its root record; gives the root, which
/// differs from the array only when unsharing it gave a new one. The flag tells whether the
/// older object system holds the array.
vqArray_tag* convertReferencesToInternal(vqArray_tag* array, bool olderSystem);
vqArray_tag* convertReferencesToExternal(vqArray_tag* array, bool olderSystem);

} // namespace tesk
