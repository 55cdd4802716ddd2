// setIndexedProperty: the write behind obj.Name = value, obj(k).Name = value and Class.Name = value.
#pragma once

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSClient;
struct PropertyAttributes;

/// Stores the value (not consumed) into the property name of element index, or into the static
/// property of the class an array stands for, with the client's access (the current caller when
/// null). Through a class the name must be exact. The record, when given, tells whether the
/// calling class's own property comes first. Nothing is stored when an error is raised before the
/// store itself.
void setIndexedProperty(const vqArray_tag* array, unsigned long index, COSNameID name,
    const vqArray_tag* value, const COSClient* client, const PropertyAttributes* attributes);

} // namespace tesk
