// The events every object can raise without its class declaring them.
#include <array>

#include <tesk/COSInterface.h>
#include <tesk/COSNameID.h>

namespace tesk {

// Each name is interned on its first request and kept until the library goes.
#define TESK_STANDARD_EVENT(Accessor, Text)                                                                  \
    COSNameID COSInterface::Accessor()                                                                       \
    {                                                                                                        \
        static const COSNameID name(Text);                                                                   \
        return name;                                                                                         \
    }
TESK_STANDARD_EVENT(getPreGetEvent, "PreGet")
TESK_STANDARD_EVENT(getPostGetEvent, "PostGet")
TESK_STANDARD_EVENT(getPreSetEvent, "PreSet")
TESK_STANDARD_EVENT(getPostSetEvent, "PostSet")
TESK_STANDARD_EVENT(getObjectBeingDestroyedEvent, "ObjectBeingDestroyed")
#undef TESK_STANDARD_EVENT

namespace {

// The two child events are interned together: a child is added before it can be removed, and
// a removal often runs while a failed operation is undone, where the first interning of a
// name would stay behind in the middle of the cleanup.
struct ChildEventNames {
    COSNameID added { "ObjectChildAdded" };
    COSNameID removed { "ObjectChildRemoved" };
};

const ChildEventNames& childEventNames()
{
    static const ChildEventNames names;
    return names;
}

} // namespace

COSNameID COSInterface::getObjectChildAddedEvent()
{
    return childEventNames().added;
}
COSNameID COSInterface::getObjectChildRemovedEvent()
{
    return childEventNames().removed;
}

bool COSInterface::isValidPropertyEvent(COSNameID name)
{
    static const std::array<COSNameID, 4> propertyEvents
        = { getPreGetEvent(), getPostGetEvent(), getPreSetEvent(), getPostSetEvent() };
    for (const COSNameID& event : propertyEvents)
        if (event == name)
            return true;
    return false;
}

bool COSInterface::isValidObjectEvent(COSNameID name, COSConnectivity connectivity)
{
    if (name == getObjectBeingDestroyedEvent())
        return true;
    static const std::array<COSNameID, 2> childEvents
        = { getObjectChildAddedEvent(), getObjectChildRemovedEvent() };
    // Child events need children: leaf and tree objects only.
    const bool takesChildren = static_cast<unsigned>(connectivity) - 2u <= 1u;
    for (const COSNameID& event : childEvents)
        if (event == name)
            return takesChildren;
    return false;
}

} // namespace tesk
