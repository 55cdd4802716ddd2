#include "classfiles/makeMemberDescriptions.h"

#include <tesk/COSClass.h>
#include <tesk/COSMethodSignature.h>

#include "classfiles/MConstructorMI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MDestructorMI.h"
#include "classfiles/MEnumConstructorMI.h"
#include "meta/EventsPackage.h"

namespace tesk {

namespace {

bool isDestructorShape(const MDefinedClassInfo& record, const MethodDetails& details)
{
    return details.name == MDefinedClassInfo::getDeleteName() && record.isHandleClass()
        && details.inNames.size() == 1 && details.outNames.empty();
}

/// Takes any inputs and gives the new member "e", whatever the file declared.
void giveEnumConstructorSignature(MScopedMethodInfo& method, const COSClass& cls)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    signature->addInput(COSNameID("any"), COSString(MDefinedClassInfo::getVararginName()));
    signature->addOutput(cls.getClassID(), COSString("e"));
    signature->setVariableInputs();
    method.setMethodSignature(signature.release());
}

} // namespace

std::unique_ptr<MPropInfo> makePropertyDescription(MDefinedClassInfo& record, const PropDetails& details)
{
    const COSNameID typeName = details.typeName.isEmpty() ? COSNameID("any") : details.typeName;
    auto property = std::make_unique<MPropInfo>(COSString(details.name), typeName, details.getFunction,
        details.setFunction, &record, details.defaultText);
    property->setInitAllowed(details.hasDefault);
    property->setResetAllowed(details.hasDefault);
    // The record is the class object's description: asking it does not start the build again.
    // A SetAccess attribute, applied later, still overrides.
    if (record.getSuperclassNames().empty() && record.isEnumeration() && !record.isHandleClass())
        property->setMemberSetAccess(kImmutableAccess);
    return property;
}

std::unique_ptr<MMethodInfo> makeMethodDescription(
    MDefinedClassInfo& record, const MethodDetails& details, const COSClass& cls)
{
    COSString name(details.name);
    const char* const functionName = details.functionName.getText();
    std::unique_ptr<MMethodInfo> method;
    if (isDestructorShape(record, details)) {
        method = std::make_unique<MDestructorMI>(
            std::move(name), functionName, &record, details.isExternal, cls.getClassID());
    } else if (details.name == cls.getClassID()) {
        // The full name: in a package, a method under the short name is an ordinary one.
        if (record.isEnumeration()) {
            method = std::make_unique<MEnumConstructorMI>(
                std::move(name), functionName, &record, details.isExternal, details.flag);
            giveEnumConstructorSignature(*method, cls);
            return method;
        }
        method = std::make_unique<MConstructorMI>(std::move(name), functionName, &record, details.isExternal);
    } else {
        method = std::make_unique<MMethodInfo>(std::move(name), functionName, &record, details.isExternal);
    }
    method->createSignature(details.outNames, details.outTypes, details.inNames, details.inTypes);
    return method;
}

std::unique_ptr<MEventInfo> makeEventDescription(const EventDetails& details)
{
    auto event = std::make_unique<MEventInfo>(
        COSString(details.name), getEventsEventDataClassID(), details.secondName);
    event->setVisible(true);
    event->setSendAccess(kPublicAccess);
    event->setListenAccess(kPublicAccess);
    return event;
}

std::unique_ptr<MEnumInfo> makeEnumDescription(MDefinedClassInfo& record, const EnumDetails& details)
{
    return std::make_unique<MEnumInfo>(COSString(details.name), details.argumentText, &record);
}

} // namespace tesk
