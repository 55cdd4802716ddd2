// Reading one named property of every element of a "krsetget" object array, as get does.
#pragma once

struct vqArray_tag;

namespace tesk {

class COSClass;
class COSClient;

/// Reads the property of the name on every element of the array (of class cls) into column
/// `column` of `out`: row i of a cell array with a row per element, or field number `column` of
/// element i of a struct array. A class property of exactly that name is read as that property
/// on every element; any other name is resolved on each element, whose class may take unknown
/// names through its getUnknownPropValue. The name is used at its full length.
void getPropertyValue(const COSClient* client, COSClass* cls, const vqArray_tag* array, const char* name,
    int column, vqArray_tag* out);

} // namespace tesk
