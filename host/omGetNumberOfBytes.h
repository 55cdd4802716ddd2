// omGetNumberOfBytes: the byte count of an array of this system's kind.
#pragma once

#include <cstddef>

struct vqArray_tag;

namespace tesk {

/// The array library's own count for other arrays; 8 for a metadata array;
/// otherwise 104 plus, per element, 8 for a handle object and the stored
/// property values of a value object. Always answers.
bool omGetNumberOfBytes(const vqArray_tag* array, std::size_t* bytes);

} // namespace tesk
