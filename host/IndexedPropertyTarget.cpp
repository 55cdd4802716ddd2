/*
 * Resolves a dot reference in one of two ways. A class array yields its class alone, found by
 * name; an object array yields the element's object and that object's class. On the object path
 * the handle checks come first and finishActivation last, so a call that raises in those checks
 * leaves the current construction record as it was.
 */
#include "host/IndexedPropertyTarget.h"

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

/// Whether the record of the construction in progress holds the object, by identity.
bool recordHolds(ConstructorInstanceData& record, COSInterface* object)
{
    // A pending object decides the answer alone; the record's array is searched only when there is
    // none.
    if (const COSInterfacePtr& pending = record.getPendingObject())
        return pending == object;
    vqArray_tag* array = record.getObjectArray();
    // A class array stands for a name and has no elements to compare.
    if (!array || !teskIsTESK(array) || omIsSchemaID(array))
        return false;
    for (std::size_t i = 0, n = vqGetNumberOfElements(array); i < n; ++i) {
        if (omGetArrayElement(array, i) == object)
            return true;
    }
    return false;
}

/// Using a half-built object's property ends its construction record's hold on it.
void finishActivation(COSInterface* object)
{
    // Constructed objects leave here at once, so the record is looked up only for half-built ones.
    if (object->isConstructed())
        return;
    ConstructorInstanceData* record = ConstructorInstanceData::current();
    if (!record || !recordHolds(*record, object))
        return;
    // Activation comes before the array is dropped, while the record still has its objects.
    record->activate();
    record->setObjectArray(nullptr);
}

} // namespace

IndexedPropertyTarget findIndexedPropertyTarget(
    const vqArray_tag* array, unsigned long index, const COSNameID& name, bool forSet)
{
    IndexedPropertyTarget target;
    if (omIsSchemaID(array)) {
        const COSNameID classID = omGetClassNameIDFromArray(array);
        target.cls = COSClassI::igetClass(classID, false);
        // The name is the property's and classID the class's, so the error tells both. On success
        // target.object stays null, and classReference tells callers why.
        if (!target.cls)
            throwError<InvalidPropertyNameMsgException>(name.getText(), classID.getText());
        target.classReference = true;
        return target;
    }

    target.object = omGetArrayElement(array, index);
    COSInterface* const object = target.object;
    if (!object || object->isDestroyed())
        throwError<InvalidHandleMsgException>();
    // Handle objects are exempt, and so are reads: only writing to a value object in destruction
    // raises here.
    if (forSet && !object->isHandle() && object->isBeingDestroyed())
        vqErrMsgId(keys::key_editDestroyedObject());
    target.cls = COSClassI::from(object->getClass());
    if (!target.cls)
        throwError<InvalidHandleMsgException>();
    finishActivation(object);
    return target;
}

} // namespace tesk
