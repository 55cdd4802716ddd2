// omGetPropertyMetaDataArray: making property meta-data arrays and reading them back current.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class OpaquePropertyMetaData;
struct PropertyAttributes;

/// A new property meta-data array, a temporary of the current array-list context, naming the
/// class's property with the class's per-name record (null for answers that depend on the
/// caller or on one object). When the interface is a class's meta object, the class and its
/// update count are kept too, so that a later read can tell whether the class was rebuilt.
vqArray_tag* omGetPropertyMetaDataArray(
    COSNameID classID, COSNameID propertyID, PropertyAttributes* attributes, COSInterfacePtr classInterface);

/// The property meta data the array holds, first made current when its class has been
/// rebuilt or destroyed since: the class is found again by name and the record looked up
/// anew, the new meta data replaces the old in the array (for every header sharing it) and
/// the old is deleted. A class that is gone leaves meta data without class or record. Null
/// for a null array or one holding no property meta data. The pointer is the array's: do
/// not keep it past the next read.
OpaquePropertyMetaData* omGetPropertyMetaDataFromArray(const vqArray_tag* array);

} // namespace tesk
