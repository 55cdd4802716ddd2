// An array this code made and destroys again on every road out, errors included.
#pragma once

#include <memory>

#include <vq/vq.h>

namespace tesk {

struct ArrayDestroyer {
    void operator()(vqArray_tag* array) const { vqDestroyArray(array); }
};
using OwnedArray = std::unique_ptr<vqArray_tag, ArrayDestroyer>;

} // namespace tesk
