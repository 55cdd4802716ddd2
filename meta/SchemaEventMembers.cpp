// The members of meta.event: the attribute properties of an event's meta object, its private
// constructor and its base.
#include <tesk/COSClass.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>

#include "foundation/COSGenericEventI.h"
#include "meta/AttributeRowKinds.h"
#include "meta/COSPrivateConstructor.h"
#include "meta/ClassMemberContainerPI.h"
#include "meta/SchemaMemberClasses.h"

namespace tesk {

void SchemaEvent::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    using Described = COSEventInfo;
    using Editable = COSGenericEventI;
    using Kinds = AttributeRowKinds<Described, Editable>;
    using rowWords::kAttribute;

    PropertyRows rows(cls);
    addNameAndDescriptions<Described, Editable>(rows);
    rows.add<Kinds::Reverse>("Hidden", "logical scalar", kPublicAccess, kPublicAccess, kAttribute, nullptr,
        &Described::isVisible, &Editable::setVisible);
    rows.add<Kinds::Access>("NotifyAccess", "ExtendedMemberAccess", kPublicAccess, kPublicAccess, kAttribute,
        nullptr, &Described::getExtendedSendAccess, &Editable::setExtendedSendAccess);
    rows.add<Kinds::Access>("ListenAccess", "ExtendedMemberAccess", kPublicAccess, kPublicAccess, kAttribute,
        nullptr, &Described::getExtendedListenAccess, &Editable::setExtendedListenAccess);
    rows.add<ClassMemberContainerPI>("DefiningClass", "meta.class", kPublicAccess, kPrivateAccess,
        ClassMemberContainerPI::kAttributes, nullptr);
    addPrivateConstructor(cls);
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

} // namespace tesk
