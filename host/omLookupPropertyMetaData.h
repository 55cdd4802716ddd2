// omLookupPropertyMetaData: which property a name means for an object or class array and its caller.
#pragma once

struct vqArray_tag;

namespace tesk {

/// The property meta-data array the name resolves to for the array (an object array, or a
/// class array, whose class is loaded and built first), owned by the caller; null for a
/// method name, an unknown name or a scalar array with an empty element. Exact names take
/// the class's per-name record, where their answer is kept for the next lookup. Raises
/// AmbiguousProperty for a name matching several properties that neither a dynamic property
/// nor the calling class settles.
vqArray_tag* omLookupPropertyMetaData(const vqArray_tag* array, const char* name);

} // namespace tesk
