// Questions the interpreter asks about an array before it indexes, switches on or
// compares it.
#include <tesk/COSClass.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omObjectArrayI.h"

namespace {

// The class the table holds under the name of the array's common class.
tesk::COSClassI* namedClassOf(const vqArray_tag* array)
{
    tesk::COSClassI* common = omGetHomogeneousClass(array, false);
    tesk::COSClass* named = common ? tesk::COSClass::getClass(common->getClassID()) : nullptr;
    return named ? tesk::COSClassI::from(named) : nullptr;
}

// For an array known to be scalar.
bool isUnderlyingScalar(const vqArray_tag* array)
{
    const vqArray_tag* underlying = omGetUnderlyingArray(array);
    return underlying == array || vqIsScalar(underlying);
}

} // namespace

bool omIsTESK(const vqArray_tag* array)
{
    return array && teskIsTESK(array);
}

bool omIsScalar(const vqArray_tag* array)
{
    return array && vqIsScalar(array) && isUnderlyingScalar(array);
}

bool omIsOpaqueValidForSwitch(const vqArray_tag* array, bool anySize)
{
    if (!tesk::isObjectArray(array))
        return false;
    tesk::COSClassI* cls = namedClassOf(array);
    if (!cls || !cls->isEnumeration())
        return false;
    return anySize || vqIsScalar(omGetUnderlyingArray(array));
}

bool omDoesClassImplementSubsref(const vqArray_tag* array, bool* builtin)
{
    if (builtin)
        *builtin = false;
    tesk::COSClassI* cls = tesk::isObjectArray(array) ? omGetHomogeneousClass(array, false) : nullptr;
    if (!cls)
        return false;
    cls->checkClass(true);
    if (builtin)
        *builtin = cls->isSubsrefBuiltin();
    return cls->hasPublicSubsref();
}

bool omDoesClassImplementSubsasgn(const vqArray_tag* array, bool* firstArgDispatch, bool* builtin)
{
    if (firstArgDispatch)
        *firstArgDispatch = false;
    if (builtin)
        *builtin = false;
    tesk::COSClassI* cls = tesk::isObjectArray(array) ? omGetHomogeneousClass(array, false) : nullptr;
    if (!cls)
        return false;
    cls->checkClass(true);
    if (firstArgDispatch)
        *firstArgDispatch = cls->isSubsasgnFirstArgDispatch();
    if (builtin)
        *builtin = cls->isSubsasgnBuiltin();
    return cls->hasPublicSubsasgn();
}

tesk::COSInterface* omOpaqueArrayToCOSInterface(const vqArray_tag* array)
{
    if (!tesk::isObjectArray(array) || vqGetNumberOfElements(array) == 0)
        return nullptr;
    return tesk::asReference(static_cast<const vqOpaqueWord*>(vqGetData(array)))[0];
}
