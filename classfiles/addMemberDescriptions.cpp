// The member descriptions of a class built from its class file, one per recorded member, each
// handed to the class object in record order.
#include <set>

#include <tesk/COSClass.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/makeMemberDescriptions.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

// The class object takes each description over, also when adding it fails.

void MDefinedClassInfo::addPropertyDescriptions(COSClass* cls)
{
    for (const PropDetails& details : properties_)
        cls->addProperty(makePropertyDescription(*this, details).release());
}

void MDefinedClassInfo::addMethodDescriptions(COSClass* cls, std::set<COSNameID>& definedNames)
{
    for (const MethodDetails& details : methods_) {
        cls->addMethod(makeMethodDescription(*this, details, *cls).release());
        translateOutOfMemory([&] { definedNames.insert(details.name); });
    }
}

void MDefinedClassInfo::addEventDescriptions(COSClass* cls)
{
    for (const EventDetails& details : events_)
        cls->addEvent(makeEventDescription(details).release());
}

void MDefinedClassInfo::addEnumDescriptions(COSClass* cls, const char* classNameText)
{
    if (isEnumeration() && enums_.empty())
        vqErrMsgId(component_DOVRIK::catalog_class::key_noEnum(classNameText));
    // Members recorded for a class that is no enumeration are added all the same.
    for (const EnumDetails& details : enums_)
        cls->addEnumeration(makeEnumDescription(*this, details).release());
}

} // namespace tesk
