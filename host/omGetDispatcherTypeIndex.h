// omGetDispatcherTypeIndex: the dispatcher's type index of an array of this system's kind.
#pragma once

struct vqArray_tag;

namespace tesk {

/// The index the array caches, else its class's, which the array then caches;
/// 17, the index of opaque values, when the class has none. Loads nothing.
int omGetDispatcherTypeIndex(vqArray_tag* array);

} // namespace tesk
