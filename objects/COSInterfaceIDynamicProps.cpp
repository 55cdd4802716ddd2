// The dynamic properties of an object: adding, looking up, walking and removing them.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <utility>

#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/Hashtable.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/FirstError.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSEventDataI.h"
#include "objects/COSInterfaceI.h"
#include "objects/DynPropsEnum.h"

namespace tesk {

namespace {

// Keeps an object's dynamic properties in a hash table by name, made when the first property is
// added. Both ways of adding first refuse destroyed objects and names already taken, then share
// one routine that reserves the entry, obtains the property object and undoes the entry on
// failure. Lookup and iteration treat a missing table as no properties. Removal takes the entry
// out, clears the property's owner, releases it and then tells the listeners.
constexpr std::uint32_t kDynamicPropertyBuckets = 51;

const COSNameID& propertyRemovedEvent()
{
    static const COSNameID name("PropertyRemoved");
    return name;
}

COSGenericDynamicPropI* genericDescription(COSPropInfo* description)
{
    return dynamic_cast<COSGenericDynamicPropI*>(description);
}

} // namespace

// Both add methods call this before touching the table. With a name already there,
// enterDynamicProperty would get the existing entry back, overwrite it on success and remove it on
// failure.
void COSInterfaceI::refuseDynamicPropertyName(const COSNameID& name)
{
    // A destroyed object has passed the step that frees its table: a new one would never go.
    if (isDestroyed())
        throwError<InvalidHandleMsgException>();
    if (getProperty(name))
        throwError<DuplicatePropMsgException>(name.getText());
}

// The entry is reserved before make runs, so running out of memory for the table or entry happens
// before make has changed any description. A table made here stays with the local pointer until
// the end, so a failure frees it and the object never shows a table without its property.
template <typename Make>
void COSInterfaceI::enterDynamicProperty(const COSNameID& name, Make&& make)
{
    std::unique_ptr<DynamicPropertyTable> made;
    DynamicPropertyTable* table = dynamicProperties_;
    if (!table) {
        made = translateOutOfMemory(
            [] { return std::make_unique<DynamicPropertyTable>(kDynamicPropertyBuckets); });
        table = made.get();
    }
    COSInterfacePtr& entry = (*table)[name];
    COSInterfacePtr property;
    try {
        property = std::forward<Make>(make)();
    } catch (...) {
        // Without this an existing table would keep an empty entry under the name.
        table->remove(name);
        throw;
    }
    // The table's own hold counts as an internal reference; callers of getDynamicProperty get
    // external ones.
    property.setReferenceType(kInternalReference);
    entry = std::move(property);
    if (made)
        dynamicProperties_ = made.release();
}

void COSInterfaceI::addDynamicProperty(COSPropInfo* description)
{
    if (!description)
        throw std::invalid_argument("addDynamicProperty takes a property description");
    const COSNameID name(description->getName());
    refuseDynamicPropertyName(name);
    const COSNameID classID = getSchemaDynamicPropertyClassID();
    COSClassI* const cls = COSClassI::igetClass(classID, false);
    // Only before the meta package exists.
    if (!cls)
        throwError<InvalidClassMsgException>(classID.getText());

    enterDynamicProperty(name, [&] {
        COSInterfacePtr property(cls->getInterfaceSingleDataIT());
        COSInterfaceI* const instance = COSInterfaceI::from(property);
        instance->setAllocated(true);
        instance->activate();
        cls->incrInstanceCount();
        // Linked before the object carries the description: an object given back on failure
        // must not take the caller's description with it.
        if (COSGenericDynamicPropI* generic = genericDescription(description)) {
            // Remembered so that a failing setOwningObject leaves the caller's description rooted
            // where it was before the call.
            COSInterface* const formerRoot = generic->getRootingObject();
            generic->setRootingObject(property);
            try {
                generic->setOwningObject(this);
            } catch (...) {
                generic->setRootingObject(formerRoot);
                throw;
            }
        }
        // Comes last, once nothing before it can fail any more: from here the property object
        // carries the description.
        property->setData(classID, description);
        return property;
    });
}

// Enters a property object that already exists, so no instance is made and its description keeps
// its rooting object; only the owner changes.
void COSInterfaceI::addExistingDynamicProperty(COSInterfacePtr property)
{
    if (!property)
        throw std::invalid_argument("addExistingDynamicProperty takes a property object");
    COSPropInfo* const description = cosiToProp(property);
    if (!description)
        throwError<InvalidHandleMsgException>();
    const COSNameID name(description->getName());
    refuseDynamicPropertyName(name);

    enterDynamicProperty(name, [&] {
        if (COSGenericDynamicPropI* generic = genericDescription(description))
            generic->setOwningObject(this);
        // Moved only after the owner is set; if that throws, the parameter still holds the
        // reference and the reserved entry is removed.
        return std::move(property);
    });
}

COSInterfacePtr COSInterfaceI::getDynamicProperty(COSNameID name)
{
    if (!dynamicProperties_)
        return nullptr;
    return COSInterfacePtr(dynamicProperties_->get(name), kExternalReference);
}

COSIterator COSInterfaceI::getDynamicProperties()
{
    if (!dynamicProperties_)
        return COSIterator();
    return COSIterator(new DynPropsEnum(*this));
}

void COSInterfaceI::removeDynamicProperty(COSNameID name)
{
    FirstError steps;
    if (DynamicPropertyTable::Bucket* entry = dynamicProperties_ ? dynamicProperties_->find(name) : nullptr) {
        // Taken over before the entry goes, so the property object is still alive when its
        // description's owner is cleared below.
        COSInterfacePtr removed = std::move(entry->value);
        // The table stays even when its last entry goes. hasQuietEndOfLife then keeps answering
        // no, and endLife frees the table.
        dynamicProperties_->remove(name);
        if (COSGenericDynamicPropI* generic = genericDescription(cosiToProp(removed)))
            generic->setOwningObject(nullptr);
        // Giving up the reference may run the property's end of life and throw; the error is held
        // in steps so that the listeners are still told.
        steps.run([&] { removed.release(); });
    }
    // Only listeners hear it, so without a table the event data is not even built.
    if (class_ && listenerTable_) {
        steps.run([&] {
            COSEventDataI data(propertyRemovedEvent(), this);
            notifyExternalEvent(data.getEventID(), &data, nullptr);
        });
    }
    // Raises the error kept from the release or the notification, after both have had their turn.
    steps.rethrow();
}

} // namespace tesk
