// omGetPropertyCellList: the properties an object array shows, as a cell array.
#pragma once

struct vqArray_tag;

namespace tesk {

/// A rows-by-5 cell array, one row per property the class of the array (a
/// class array's class, or the common class of the elements) shows, in the
/// class's walk order, then for a one-element object array the object's
/// dynamic properties shown; 0-by-5 when the array has no class.
vqArray_tag* omGetPropertyCellList(const vqArray_tag* array);

} // namespace tesk
