// The "TESK" kind's callback table, as the array library calls it, and arrays for calling it with.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/OpaqueMetaData.h"

namespace testsupport {

/// The table the "TESK" kind was registered with.
inline const vqOpaqueInterface& table()
{
    vqArray_tag* probe = omCreateTESKEmpty(tesk::COSNameID());
    const vqOpaqueInterface* registered = vqOpaqueKindTable(vqGetSubclass(probe));
    vqDestroyArray(probe);
    return *registered;
}

/// Destroys the array at the end of the scope.
struct Held {
    vqArray_tag* array;
    ~Held() { vqDestroyArray(array); }
};

/// The class array of the class name.
inline vqArray_tag* classArray(const char* name)
{
    return omCreateOpaqueMetaDataArray(new tesk::OpaqueMetaData(tesk::COSNameID(name)));
}

} // namespace testsupport
