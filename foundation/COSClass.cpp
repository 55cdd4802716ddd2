#include <tesk/COSClass.h>

#include <memory>

#include <tesk/BasicEventInfo.h>

#include "classes/COSClassI.h"
#include "meta/SchemaClassIDs.h"

namespace tesk {

COSClass::~COSClass() = default;

void COSClass::addEvent(const COSNameID& name, MemberAccess sendAccess, MemberAccess listenAccess,
    const COSNameID& eventDataClass, const char* description, const char* detailedDescription)
{
    std::unique_ptr<COSEventInfo> info(new BasicEventInfo(
        name.getText(), description, detailedDescription, eventDataClass, sendAccess, listenAccess));
    // A refused event leaves no meta object that holds the description, and
    // a non-destructible description is never freed by anyone else.
    addEvent(info.get());
    info.release();
}

} // namespace tesk

namespace tesk {

COSClass* COSClassPtrHelper::getObject(const COSInterfacePtr& p) const
{
    return cosiToClass(p);
}

} // namespace tesk
