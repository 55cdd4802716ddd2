// Property values of an object: the access gate of get and set, the custom meta-class road,
// the AbortSet test, the property events around reads and writes, and reset.
#include <fl/except.h>
#include <tesk/COSClient.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSVisitor.h>
#include <tesk/omObjectArray.h>
#include <vq/vqContext.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "objects/CheckSuperclassAccess.h"
#include "objects/ListenerNode.h"
#include "objects/PropertyGateMemo.h"

namespace tesk {

namespace {

// Out of line: inlined into the flattened get and set, the error's making runs on every call.
[[noreturn, gnu::noinline, gnu::cold]] void raiseInvalidHandle()
{
    throwError<InvalidHandleMsgException>();
}

// The description behind a property object; a property that describes nothing cannot be
// read or written.
COSPropInfo* describedProperty(COSInterface* property)
{
    COSPropInfo* description = cosiToProp(property);
    if (!description)
        raiseInvalidHandle();
    return description;
}

// Whether the stored value already equals the new one, by the property's type (never without
// one). The old value goes back to the description on every way out.
bool holdsEqualValue(COSPropInfo* description, COSInterface* object, COSValue value)
{
    const COSDataTypePtr typeObject = description->getDataType();
    const COSDataType* type = COSDataTypePtrHelper().getObject(typeObject);
    if (!type)
        return false;
    const COSValue old = description->getValue(object);
    bool equal = false;
    try {
        equal = type->isEqual(old, value);
    } catch (...) {
        description->releaseValue(object, old);
        throw;
    }
    description->releaseValue(object, old);
    return equal;
}

// A property reaches the data of the objects of its own class and of that class's subclasses
// only: any other would read or write outside the object's data. The own class is one
// comparison; only a property of a superclass asks the class.
void checkPropertyBelongs(COSClassI* objectClass, COSClassI* memberClass, const COSPropInfo* description)
{
    if (memberClass == objectClass)
        return;
    if (memberClass && objectClass->isDerivedFrom(memberClass->getClassID()))
        return;
    throwError<InvalidPropertyNameMsgException>(description->getName(), objectClass->getName());
}

// Whether a described property hangs in the member list of the object's own class: the raw links
// and one comparison, without asking the meta object behind them which class it is. A described
// property is an instance of meta.property, so one of the library's own objects.
bool isListedByOwnClass(COSClassI* objectClass, COSInterface* property)
{
    COSInterfaceI* list = static_cast<COSInterfaceI*>(property)->getUpLink();
    return list && list->getUpLink() == objectClass->getMetaObject();
}

// The gate of get and set; gives what it found for the property on, so that the read or write
// behind the gate need not look the description up again. An object without a class (a
// destroyed one) has no property to reach.
PropertyGateMemo::Found checkPropertyAccess(
    COSClassI* objectClass, const COSClient* client, COSInterface* property, PropertyOperation operation)
{
    if (!objectClass)
        raiseInvalidHandle();
    const PropertyGateMemo::Found* kept = PropertyGateMemo::find(property);
    const PropertyGateMemo::Found found = kept ? *kept : PropertyGateMemo::look(property);
    COSPropInfo* const description = found.description;
    COSClassI* const memberClass = found.memberClass;
    checkPropertyBelongs(objectClass, memberClass, description);
    // Public access asks nothing of the caller or the class.
    const ExtendedMemberAccess* access
        = operation == PropertyOperation::kGet ? found.getAccess : found.setAccess;
    if (access && access->access == kPublicAccess)
        return found;
    if (isPropertyAccessGranted(client, description, memberClass, operation))
        return found;
    if (operation == PropertyOperation::kGet)
        throwError<GetDeniedMsgException>(description->getName(), objectClass->getName());
    throwError<SetDeniedMsgException>(description->getName(), objectClass->getName());
}

const COSClient* callerOrCurrent(const COSClient* client)
{
    return client ? client : omGetClient();
}

} // namespace

// The gate, the read or write and the events in one frame: these run on every access. The
// caller's pointer holds the property for the call, so none is taken here.
[[gnu::flatten]] COSValue COSInterfaceI::get(const COSClient* client, const COSInterfacePtr& property)
{
    COSInterface* const target = property;
    const PropertyGateMemo::Found gate = checkPropertyAccess(class_, client, target, PropertyOperation::kGet);
    // The gate refuses an object without a class.
    if (gate.plain && !class_->getCustomMetaClassInfo())
        return readProperty(gate.plain, target);
    return igetDirect(client, target, gate.description);
}

[[gnu::flatten]] void COSInterfaceI::set(
    const COSClient* client, const COSInterfacePtr& property, COSValue value)
{
    COSInterface* const target = property;
    COSPropInfo* description
        = checkPropertyAccess(class_, client, target, PropertyOperation::kSet).description;
    isetDirect(client, target, value, description);
}

void COSInterfaceI::release(const COSClient*, const COSInterfacePtr& property, COSValue value)
{
    COSInterface* const target = property;
    COSPropInfo* description = nullptr;
    if (const PropertyGateMemo::Found* found = PropertyGateMemo::find(target)) {
        // The kept member class answers in one comparison what the list's links would.
        description = found->description;
        if (class_)
            checkPropertyBelongs(class_, found->memberClass, description);
        // Exactly the generic kind gives nothing back: only the event is left.
        if (COSGenericPropI* plain = found->plain) {
            if (listenerTable_ && plain->COSGenericPropI::isListenerGetAllowed())
                notifyPostGet(target);
            return;
        }
    } else {
        description = describedProperty(target);
        if (class_ && !isListedByOwnClass(class_, target))
            checkPropertyBelongs(class_, COSClassI::igetClassOfMember(target), description);
    }
    description->releaseValue(this, value);
    if (description->isListenerGetAllowed() && listenerTable_)
        notifyPostGet(target);
}

COSValue COSInterfaceI::igetDirect(const COSClient* client, COSInterface* property)
{
    return igetDirect(client, property, nullptr);
}

COSValue COSInterfaceI::igetDirect(const COSClient* client, COSInterface* property, COSPropInfo* description)
{
    if (class_) {
        if (COSCustomMetaClass* custom = class_->getCustomMetaClassInfo()) {
            COSInterfacePtr self(this);
            COSInterfacePtr held(property);
            return custom->customGetPropertyValue(callerOrCurrent(client), self, held);
        }
    }
    return readProperty(description ? description : describedProperty(property), property);
}

COSValue COSInterfaceI::readProperty(COSGenericPropI* description, COSInterface* property)
{
    // The same steps as below, with the calls bound: nothing overrides them for this kind.
    if (description->COSGenericPropI::isListenerGetAllowed()) {
        if (listenerTable_)
            notifyPreGet(property);
        refuseIfDestroyedMeanwhile();
    }
    return description->COSGenericPropI::getRawValue(this);
}

COSValue COSInterfaceI::readProperty(COSPropInfo* description, COSInterface* property)
{
    // Without a listener table nobody hears the events: the calls are skipped, not the tests.
    if (description->isListenerGetAllowed()) {
        if (listenerTable_)
            notifyPreGet(property);
        refuseIfDestroyedMeanwhile();
    }
    return description->getValue(this);
}

void COSInterfaceI::refuseIfDestroyedMeanwhile() const
{
    // A PreGet or PreSet listener may destroy the object: its data is gone, and answering as if
    // the read or the store had worked would hide that.
    if (getLifeState() == kDestroyed) // isDestroyed, without the virtual call
        raiseInvalidHandle();
}

void COSInterfaceI::isetDirect(const COSClient* client, COSInterface* property, COSValue value)
{
    isetDirect(client, property, value, nullptr);
}

void COSInterfaceI::isetDirect(
    const COSClient* client, COSInterface* property, COSValue value, COSPropInfo* description)
{
    if (class_) {
        if (COSCustomMetaClass* custom = class_->getCustomMetaClassInfo()) {
            COSInterfacePtr self(this);
            COSInterfacePtr held(property);
            custom->customSetPropertyValue(callerOrCurrent(client), self, held, value);
            return;
        }
    }
    writeProperty(description ? description : describedProperty(property), property, value);
}

COSValue COSInterfaceI::igetDirectInternal(COSInterface* property)
{
    return readProperty(describedProperty(property), property);
}

void COSInterfaceI::isetDirectInternal(COSInterface* property, COSValue value)
{
    writeProperty(describedProperty(property), property, value);
}

void COSInterfaceI::writeProperty(COSPropInfo* description, COSInterface* property, COSValue value)
{
    if (description->isAbortSet() && holdsEqualValue(description, this, value))
        return;
    if (!description->isListenerSetAllowed()) {
        description->setValue(this, value);
        return;
    }
    // The table's answer is read here, not behind a call: listeners of other events cost
    // the set a test alone.
    if (listenerTable_ && listenerTable_->hearsPropertyEvent(ListenerTable::kPreSet))
        notifyPreSet(property);
    refuseIfDestroyedMeanwhile();
    description->setValue(this, value);
    if (listenerTable_ && listenerTable_->hearsPropertyEvent(ListenerTable::kPostSet))
        notifyPostSet(property);
}

// Property events sent by name; the notify functions beside send build them.

void COSInterfaceI::sendPreSet(COSNameID name)
{
    notifyPreSet(getProperty(std::move(name)));
}
void COSInterfaceI::sendPostSet(COSNameID name)
{
    notifyPostSet(getProperty(std::move(name)));
}
void COSInterfaceI::sendPreGet(COSNameID name)
{
    notifyPreGet(getProperty(std::move(name)));
}
void COSInterfaceI::sendPostGet(COSNameID name)
{
    notifyPostGet(getProperty(std::move(name)));
}

// Reset.

void COSInterfaceI::reset()
{
    if (!class_)
        return;
    // Each resettable property goes back to its factory default as the system sets it; one
    // property's user error does not keep the others from their defaults.
    struct ResetVisitor : COSVisitor<COSInterface*> {
        COSInterfaceI* object;
        explicit ResetVisitor(COSInterfaceI* target)
            : object(target)
        {
        }
        void visit(COSInterface* property) override
        {
            COSPropInfo* description = cosiToProp(property);
            if (!description || !description->isResetAllowed())
                return;
            vq::TemporaryScope temporaries;
            try {
                object->isetDirect(COSGetSystemClient(), property, description->getFactoryDefault());
            } catch (const fl::except::IUserException&) {
            }
        }
    } visitor(this);
    class_->applyToAllProperties(&visitor);
}

} // namespace tesk
