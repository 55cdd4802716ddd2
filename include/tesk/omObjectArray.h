// Exported plain functions that make object arrays.
#pragma once

struct vqArray_tag;

namespace tesk {
class COSInterface;
} // namespace tesk

/// A new 1-by-1 object array holding the object, with a reference of its
/// own; the caller destroys it.
vqArray_tag* omCreateScalarArray(tesk::COSInterface* object);
