// getIndexedProperty: the read behind obj.Name, obj(k).Name and Class.Name.
#pragma once

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSClient;
struct PropertyAttributes;

/// A new array (the caller's) with the value of the property name of element index, or of the
/// class an array stands for, read with the client's access (the current caller when null). The
/// record, when given, holds what the class knows of the name and caches the direct-access
/// decision. With shareStored, a plain stored value that may be written directly is handed out
/// itself rather than copied: the caller must treat it as read-only.
vqArray_tag* getIndexedProperty(const vqArray_tag* array, unsigned long index, COSNameID name,
    const COSClient* client, PropertyAttributes* attributes, bool shareStored);

} // namespace tesk
