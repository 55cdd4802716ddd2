// teskGetMethodDescriptionsImpl: the table of texts the method lists of a class are shown from.
#pragma once

struct vqArray_tag;

namespace tesk {

/// For the class of an object array or class array, loaded and brought up to
/// date: an N-by-6 cell array of texts, one row per visible method with a
/// signature in the class's method order (qualifier, outputs, name,
/// "class.name" of the defining class, inputs, and an empty sixth column).
/// Argument types are written only for classes built into the library. With
/// staticOrSealedOnly only static and sealed methods are listed. The caller
/// owns the result; null when the array names no class.
vqArray_tag* teskGetMethodDescriptionsImpl(const vqArray_tag* array, bool staticOrSealedOnly);

} // namespace tesk
