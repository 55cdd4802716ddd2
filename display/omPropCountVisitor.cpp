/*
 * Counts the properties that pass isListed, a static test usable without a visitor.
 */
#include "display/omPropCountVisitor.h"

#include <tesk/COSClass.h>
#include <tesk/COSPropInfo.h>

#include "foundation/SchemaClassIDs.h"

namespace tesk {

void omPropCountVisitor::visit(COSPropInfo* property)
{
    if (isListed(property, class_))
        ++count_;
}

bool omPropCountVisitor::isListed(COSPropInfo* property, COSClass* cls)
{
    if (!property || !property->getName() || property->getMemberGetAccess() != kPublicAccess
        || !property->isVisible() || property->isGrandfathered())
        return false;
    // A shadowed description differs from the one found by name, so the pointer comparison drops
    // it.
    return !cls || cosiToProp(cls->getProperty(COSNameID(property->getName()))) == property;
}

} // namespace tesk
