/*
 * Works out which description and member class stand behind a property object and files the answer
 * in a small table indexed by address. look computes the answer afresh and passes it to keep,
 * which may decline to store it; the caller gets it either way. All slots share one set of three
 * change counters, so they go stale together.
 */
#include "objects/PropertyGateMemo.h"

#include <typeinfo>

#include <tesk/COSMsgException.h>

#include "foundation/COSContextI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

PropertyGateMemo::Found PropertyGateMemo::look(COSInterface* property)
{
    COSPropInfo* description = cosiToProp(property);
    if (!description)
        throwError<InvalidHandleMsgException>();
    Found found { description, COSClassI::igetClassOfMember(property), nullptr, nullptr, nullptr };
    if (auto* generic = dynamic_cast<COSGenericPropI*>(description)) {
        ExtendedMemberAccess unused;
        found.getAccess = &generic->readExtendedGetAccess(unused);
        found.setAccess = &generic->readExtendedSetAccess(unused);
        // A derived kind passes the cast above and has its access records noted, but leaves plain
        // null.
        if (typeid(*generic) == typeid(COSGenericPropI))
            found.plain = generic;
    }
    keep(property, found);
    return found;
}

void PropertyGateMemo::keep(COSInterface* property, const Found& found)
{
    if (!found.memberClass)
        return;
    COSInterfaceI* object = COSInterfaceI::from(property);
    COSClassI* cls = object ? object->getClassI() : nullptr;
    if (!cls || object->getLayoutKind() == COSInterfaceI::kCustomLinks)
        return;
    COSInterfaceI* list = object->getUpLink();
    if (!list || list->getLayoutKind() == COSInterfaceI::kCustomLinks)
        return;
    COSContextI* context = cls->getContext() ? cls->getContext() : COSContextI::igetThreadContext();
    const COSNameID& propertyClassID = context->getSchemaClassID(kSchemaPropertySlot);
    // An empty ID is refused first, or a class whose own ID is empty would match it.
    if (propertyClassID.isEmpty() || cls->classIDRef() != propertyClassID)
        return;
    // The counters cover the whole table: storing new ones over old entries would make those look
    // current again, so the slots are emptied first.
    if (!isCurrent()) {
        for (Entry& entry : entries_)
            entry = Entry {};
        structure_ = COSInterfaceI::getStructureCount();
        destruction_ = COSInterfaceI::getDestructionCount();
        tables_ = COSClassI::getTablesStamp();
    }
    // Addresses 128 bytes apart share a slot and the newer one wins: 0x1230 and 0x12b0 both give
    // slot 3.
    entries_[slotOf(property)] = Entry { property, found };
}

} // namespace tesk
