// getIndexedProperty: the read behind obj.Name, obj(k).Name and Class.Name.
#pragma once

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSClient;

/// A new array (the caller's) with the value of the property name of element index, or of the
/// class an array stands for, read with the client's access (the current caller when null). The
/// class's record of the name tells what it knows of it and caches the direct-access decision;
/// a record kept in meta data is not trusted for it, as one answered through the calling class
/// is that class's. With shareStored, a plain stored value that may be written directly is handed out
/// itself rather than copied: the caller must treat it as read-only.
vqArray_tag* getIndexedProperty(
    const vqArray_tag* array, unsigned long index, COSNameID name, const COSClient* client, bool shareStored);

} // namespace tesk
