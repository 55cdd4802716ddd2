/*
 * Hands out a fixed private access record on each read, and on writing applies one record to both
 * the get and the set access of the property.
 */
#include "meta/PropertyAccessPI.h"

#include <tesk/COSMsgException.h>
#include <tesk/MemberAccess.h>

#include "foundation/COSGenericPropI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

COSValue PropertyAccessPI::getValue(COSInterface*)
{
    return COSValue(translateOutOfMemory([] { return new ExtendedMemberAccess(kPrivateAccess); }));
}

void PropertyAccessPI::setValue(COSInterface* metaObject, COSValue value)
{
    // Null when the property is not of the editable kind. Both guards have to pass before editable
    // is used, and the editing check comes first, so a locked property is refused before its level
    // is looked at.
    auto* editable = dynamic_cast<COSGenericPropI*>(cosiToProp(metaObject));
    const auto* access = pointerValue<const ExtendedMemberAccess*>(value);
    // The language always hands a record; a missing one is refused like a locked property.
    if (!access || !isEditingAllowed(editable, metaObject))
        refuseSet();
    if (access->access == kImmutableAccess)
        throwError<AccessSetToImmutableMsgException>();
    editable->setExtendedGetAccess(*access);
    editable->setExtendedSetAccess(*access);
}

void PropertyAccessPI::releaseValue(COSInterface*, COSValue value)
{
    delete pointerValue<ExtendedMemberAccess*>(value);
}

} // namespace tesk
