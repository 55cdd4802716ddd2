#include <tesk/COSClass.h>

#include <memory>

#include <tesk/BasicEventInfo.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

/// The description addEvent makes is nobody else's: destructible, so that the class frees it
/// with the meta object that holds it, or when it refuses it.
class ClassOwnedEventInfo final : public BasicEventInfo {
public:
    using BasicEventInfo::BasicEventInfo;
    bool isDestructible() const override { return true; }
};

} // namespace

COSClass::~COSClass() = default;

void COSClass::addEvent(const COSNameID& name, MemberAccess sendAccess, MemberAccess listenAccess,
    const COSNameID& eventDataClass, const char* description, const char* detailedDescription)
{
    auto info = std::make_unique<ClassOwnedEventInfo>(
        name.getText(), description, detailedDescription, eventDataClass, sendAccess, listenAccess);
    // The class owns it from the call on, also when the call raises.
    addEvent(info.release());
}

void COSClass::addGlobalClass(COSClassInfo* info)
{
    COSInterfacePtr metaObject = COSClassI::createClass(info, nullptr);
    COSClassI* cls = cosiToClass(metaObject);
    if (!cls)
        return;
    COSClassI::addClass(cls->getClassID(), metaObject);
    cls->addClassTypes();
}

COSClass* COSClass::getClass(const COSNameID& name)
{
    return COSClassI::igetClass(name, true);
}

COSInterfacePtr COSClass::getClassInterface(const COSNameID& name)
{
    return COSClassI::igetClassInterface(name, true);
}

void COSClass::removeGlobalClass(const COSNameID& name)
{
    COSInterfacePtr metaObject = getClassInterface(name);
    COSClassI* cls = cosiToClass(metaObject);
    if (!cls)
        return;
    // Without the removed mark the meta-class may refuse, and the class stays.
    COSClient client = *cls->getClient();
    metaObject->destroy(&client);
}

} // namespace tesk

namespace tesk {

COSClass* COSClassPtrHelper::getObject(const COSInterfacePtr& p) const
{
    return cosiToClass(p);
}

} // namespace tesk

bool omIsAttributeSetAllowed(tesk::COSInterface* metaObject)
{
    using namespace tesk;
    if (!metaObject)
        return true;
    COSClass* metaClass = metaObject->getClass();
    COSClassI* cls = metaClass && metaClass->isDerivedFrom(getSchemaClassClassID())
        ? cosiToClass(metaObject)
        : cosiClassOfMember(metaObject);
    return !cls || !cls->isInitialized();
}
