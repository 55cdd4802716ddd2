// The superclasses of a class built from its class file, and the rules that tie the class's
// kind to them.
#include <tesk/COSClass.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

} // namespace

void MDefinedClassInfo::addSuperclasses(COSClass* cls, const char* classNameText)
{
    static const COSNameID handleName("handle");
    // Only an attribute that was given counts, either way.
    const bool explicitlyCompatible = isHandleCompatibleSet() && isHandleCompatible();
    const bool explicitlyIncompatible = isHandleCompatibleSet() && !isHandleCompatible();
    const COSNameID ownID = cls->getClassID();

    bool handle = false;
    bool incompatible = false;
    for (const COSNameID& name : superclassNames_) {
        if (name == ownID)
            throwError<RecursiveDefinitionMsgException>(classNameText);
        // Finds and loads the superclass's class file before the class object asks for it.
        omIsTESKClass(name.getText(), true);
        ClassUpdater::warnIfNotUpdated(name);
        cls->addSuperclass(name, name == handleName, 0, true);

        COSClassI* const superclass = COSClassI::igetClass(name, false);
        if (!superclass)
            continue;
        if (superclass->isHandleClass())
            handle = true;
        else if (!superclass->isHandleCompatible())
            incompatible = true;
        // The first superclass with a connectivity fixes the class's; one without never conflicts.
        const COSConnectivity connectivity = superclass->getConnectivity();
        if (getConnectivity() == kNoConnectivity)
            setConnectivity(connectivity);
        else if (connectivity != kNoConnectivity && connectivity != getConnectivity())
            throwError<InconsistentSuperclassConnectivity>();
    }

    if (explicitlyIncompatible && handle)
        vqErrMsgId(keys::key_HandleCompatibleFalse(classNameText));
    if (explicitlyCompatible && incompatible)
        vqErrMsgId(keys::key_NonHandleCompatibleSuperclass(classNameText, classNameText));
    if (handle && incompatible)
        throwError<InconsistentSuperclassHandleMsgException>();
    setHandleClass(handle);
}

void MDefinedClassInfo::checkClassKind(COSClass* cls, const char* classNameText)
{
    static const COSNameID copyable("dovrik.mixin.Copyable");
    if (isEnumeration() && cls->isDerivedFrom(copyable))
        vqErrMsgId(keys::key_EnumNotCopyable(classNameText));
    if (!isHandleClass() && !events_.empty())
        vqErrMsgId(keys::key_nonHandleClassWithEvents(classNameText));
}

} // namespace tesk
