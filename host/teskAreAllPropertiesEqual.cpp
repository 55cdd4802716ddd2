#include <tesk/COSClass.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "display/PropCompareVisitor.h"

namespace {

bool hasDynamicProperties(tesk::COSInterface* object)
{
    return object->getDynamicProperties().hasMoreElements();
}

} // namespace

// Two objects are equal when they are of one class and every stored property
// compares equal; handles compare by identity first.
bool teskAreAllPropertiesEqual(tesk::COSInterfacePtr a, tesk::COSInterfacePtr b, bool nansEqual)
{
    using namespace tesk;
    // A destroyed object has let go of its class: it is unequal to everything, nothing read.
    COSClass* cls = a ? a->getClass() : nullptr;
    if (!cls || !b || b->getClass() != cls)
        return false;
    const bool handles = cls->isHandleClass();
    const bool enumeration = cls->isEnumeration();
    if ((handles || enumeration) && a == b)
        return true;
    // Members without a value of a built-in type are nothing but themselves.
    if (enumeration) {
        COSClassI* own = COSClassI::from(cls);
        if (!own || own->getBaseBuiltinClassVqID() == 0)
            return false;
    }
    if (handles && (hasDynamicProperties(a) || hasDynamicProperties(b)))
        return false;

    PropCompareVisitor visitor(a, b, nansEqual);
    if (a->isHandle() && visitor.enterComparison())
        return visitor.isPartnerSecond();
    try {
        cls->applyToAllProperties(&visitor);
    } catch (const PropNotEqual&) {
        return false;
    }
    return true;
}
