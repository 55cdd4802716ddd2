// The events every object can raise without its class declaring them.
#include <array>

#include "objects/COSInterfaceI.h"

namespace tesk {

// Each name is interned on its first request and kept until the library goes.
#define TESK_STANDARD_EVENT(Accessor, Text)                                                                            \
    COSNameID COSInterfaceI::Accessor()                                                                                \
    {                                                                                                                  \
        static COSNameID const name(Text);                                                                             \
        return name;                                                                                                   \
    }
TESK_STANDARD_EVENT(getPreGetEvent, "PreGet")
TESK_STANDARD_EVENT(getPostGetEvent, "PostGet")
TESK_STANDARD_EVENT(getPreSetEvent, "PreSet")
TESK_STANDARD_EVENT(getPostSetEvent, "PostSet")
TESK_STANDARD_EVENT(getObjectChildAddedEvent, "ObjectChildAdded")
TESK_STANDARD_EVENT(getObjectChildRemovedEvent, "ObjectChildRemoved")
TESK_STANDARD_EVENT(getObjectBeingDestroyedEvent, "ObjectBeingDestroyed")
#undef TESK_STANDARD_EVENT

bool COSInterfaceI::isValidPropertyEvent(COSNameID name)
{
    static std::array<COSNameID, 4> const propertyEvents
        = {getPreGetEvent(), getPostGetEvent(), getPreSetEvent(), getPostSetEvent()};
    for (COSNameID const& event : propertyEvents)
        if (event == name)
            return true;
    return false;
}

bool COSInterfaceI::isValidObjectEvent(COSNameID name, COSConnectivity connectivity)
{
    if (name == getObjectBeingDestroyedEvent())
        return true;
    static std::array<COSNameID, 2> const childEvents = {getObjectChildAddedEvent(), getObjectChildRemovedEvent()};
    // Child events need children: leaf and tree objects only.
    bool const takesChildren = static_cast<unsigned>(connectivity) - 2u <= 1u;
    for (COSNameID const& event : childEvents)
        if (event == name)
            return takesChildren;
    return false;
}

}  // namespace tesk
