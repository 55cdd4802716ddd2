// OwnedArray: an array of the array library that is destroyed when its owner goes.
#pragma once

#include <memory>

#include <vq/vq.h>

namespace tesk {

struct ArrayDestroyer {
    void operator()(vqArray_tag* array) const { vqDestroyArray(array); }
};

/// Destroys the array on every way out, errors included, unless released.
using OwnedArray = std::unique_ptr<vqArray_tag, ArrayDestroyer>;

/// Takes a new array out of the array list's automatic clean-up and owns it.
inline OwnedArray ownedOffList(vqArray_tag* array)
{
    if (array)
        vqSetArrayScope(array, 0);
    return OwnedArray(array);
}

} // namespace tesk
