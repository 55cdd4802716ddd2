// IndexedPropertyTarget: what a dot reference on an object array or class array reaches.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

class COSClassI;

/// The class and, unless the array stands for a class by name, the object of one element.
struct IndexedPropertyTarget {
    COSClassI* cls = nullptr;
    COSInterfacePtr object;
    bool classReference = false;
};

/// The target of reading (writing, with forSet) the property name of element index. A class array
/// gives its class, looked up without loading; InvalidProperty (name, the array's class name) when
/// it is not there. An empty or destroyed element raises InvalidHandle; a value object being
/// destroyed cannot be written (editDestroyedObject). An element that the current construction
/// record holds and that is not constructed yet finishes its activation here: the record's
/// objects are activated and its array is given up.
IndexedPropertyTarget findIndexedPropertyTarget(
    const vqArray_tag* array, unsigned long index, const COSNameID& name, bool forSet);

} // namespace tesk
