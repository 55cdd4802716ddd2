#include "builtin/registerRRTable.h"

#include <cstddef>
#include <string>

#include <tesk/COSClass.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "builtin/RRTableCI.h"
#include "builtin/TimeIntervalCOSClassInfo.h"
#include "classes/omObjectArrayI.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

void dumpObjectArray(const vqArray_tag* array, const char* label)
{
    // A meta-data array is of this system's kind but holds no objects.
    const std::size_t count = isObjectArray(array) ? vqGetNumberOfElements(array) : 0;
    utPrintf("Dump TESK Opaque contents for %p. %d elements.\n", static_cast<const void*>(array),
        static_cast<int>(count));
    // The references are read where they are stored: dumping must not change their counts.
    const COSInterfacePtr* elements
        = count ? asReference(static_cast<const vqOpaqueWord*>(vqGetData(array))) : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        utPrintf("Element %d:\n", static_cast<int>(i));
        // An empty element has no state to print.
        if (COSInterfaceI* object = COSInterfaceI::from(elements[i]))
            object->dumpLifecycleState((std::string(label) + "." + std::to_string(i)).c_str());
    }
    utPrintf("END Dump TESK Opaque contents for %p.\n", static_cast<const void*>(array));
}

} // namespace

void* genericTESKDump(int operation, const void* pointer, const void* /*unused*/, const char* label)
{
    const char* caption = label ? label : "";
    switch (operation) {
    case 0:
        dumpObjectArray(static_cast<const vqArray_tag*>(pointer), caption);
        break;
    case 1:
        if (COSInterfaceI* object
            = COSInterfaceI::from(static_cast<COSInterface*>(const_cast<void*>(pointer))))
            object->dumpLifecycleState(caption);
        break;
    default:
        break;
    }
    return nullptr;
}

void registerRRTable()
{
    // Each definition is its class's from the call on, also when registering fails.
    COSClass::addGlobalClass(new RRTableCI());
    COSClass::addGlobalClass(new TimeIntervalCOSClassInfo());
    vqRegisterGenericTESKCall(genericTESKDump);
}

} // namespace tesk
