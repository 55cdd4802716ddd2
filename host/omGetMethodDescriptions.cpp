// Slot 29 of the object-array interface: the method table of an array's class.
#include "host/OpaqueInterfaceCallbacks.h"
#include "host/teskGetMethodDescriptionsImpl.h"

namespace tesk {

vqArray_tag* omGetMethodDescriptions(const vqArray_tag* array)
{
    return teskGetMethodDescriptionsImpl(array, false);
}

} // namespace tesk
