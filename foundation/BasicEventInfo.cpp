/*
 * Stores an event's names, descriptions, data class and access levels as given, without checking
 * them; the data class is taken by value and moved into place.
 */
#include <tesk/BasicEventInfo.h>

#include <utility>

namespace tesk {

BasicEventInfo::BasicEventInfo(const char* name, const char* description, const char* detailedDescription,
    COSNameID eventDataClass, MemberAccess sendAccess, MemberAccess listenAccess)
    : name_(name)
    , description_(description)
    , detailedDescription_(detailedDescription)
    , eventDataClass_(std::move(eventDataClass))
    , sendAccess_(sendAccess)
    , listenAccess_(listenAccess)
{
}

BasicEventInfo::~BasicEventInfo() = default;

} // namespace tesk
