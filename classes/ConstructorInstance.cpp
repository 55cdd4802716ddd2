#include "classes/ConstructorInstance.h"

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/DovrikInterfaceDataI.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

namespace {

DovrikInterfaceDataI* contextData()
{
    return COSContextI::igetThreadContext()->getContextData();
}

COSNameID classOfObject(COSInterface* object)
{
    COSClass* cls = object ? object->getClass() : nullptr;
    return cls ? cls->getClassID() : COSNameID();
}

} // namespace

ConstructorInstanceData::ConstructorInstanceData(COSNameID classID)
    : classID_(std::move(classID))
{
}

ConstructorInstanceData::~ConstructorInstanceData()
{
    vqDestroyArray(objectArray_);
}

ConstructorInstanceData* ConstructorInstanceData::current()
{
    DovrikInterfaceDataI* data = contextData();
    return data ? data->getConstructionRecord() : nullptr;
}

void ConstructorInstanceData::makeCurrent()
{
    if (DovrikInterfaceDataI* data = contextData()) {
        previous_ = data->getConstructionRecord();
        data->setConstructionRecord(this);
    }
}

void ConstructorInstanceData::restorePrevious()
{
    DovrikInterfaceDataI* data = contextData();
    if (data && data->getConstructionRecord() == this)
        data->setConstructionRecord(previous_);
}

void ConstructorInstanceData::setPendingObject(COSInterface* object)
{
    pendingObject_ = COSInterfacePtr(object, kExternalReference);
}

void ConstructorInstanceData::makeObjectArray()
{
    setObjectArray(omCreateCOSInterfaceScalar(pendingObject_));
}

void ConstructorInstanceData::setObjectArray(vqArray_tag* array)
{
    if (array == objectArray_ && !pendingObject_)
        return;
    if (array)
        vqSetArrayScope(array, 0);
    vqArray_tag* old = objectArray_;
    objectArray_ = array;
    // The object held in place of an array goes as that array would.
    pendingObject_.release();
    vqDestroyArray(old);
}

void ConstructorInstanceData::activate()
{
    if (!objectArray_ && pendingObject_) {
        pendingObject_->activate();
        return;
    }
    if (!objectArray_ || !teskIsTESK(objectArray_))
        return;
    std::size_t const n = vqGetNumberOfElements(objectArray_);
    for (std::size_t i = 0; i < n; ++i) {
        if (COSInterfacePtr object = omGetArrayElement(objectArray_, i))
            object->activate();
    }
}

void ConstructorInstanceData::setCurrentSize(std::size_t ndims, const std::size_t* dims)
{
    if (sizeSet_ || !objectArray_)
        return;
    std::size_t one = 1;
    if (ndims == 0 || !dims) {
        ndims = 1;
        dims = &one;
    }
    std::size_t count = 1;
    for (std::size_t i = 0; i < ndims; ++i)
        count *= dims[i];
    translateOutOfMemory([&] { vqSetDimensions(objectArray_, dims, ndims); });
    sizeSet_ = true;
    COSClassI* cls = count ? COSClassI::igetClass(classID_, false) : nullptr;
    if (!cls)
        return;
    for (std::size_t i = 0; i < count; ++i) {
        COSInterfacePtr object = cls->getInstanceInterface();
        if (!object)
            return;
        omSetArrayElement(objectArray_, i, object);
        cls->allocateInstance(object);
        object->init();
    }
}

ConstructorInstance::ConstructorInstance(COSInterface* object)
    : data_(classOfObject(object))
{
    // Refused before the record is current: a record of no class would stand for no object.
    if (data_.getClassID().isEmpty())
        throwError<MustReturnObjectMsgException>("");
    data_.setPendingObject(object);
    data_.setSizeSet(true);
    data_.makeCurrent();
}

ConstructorInstance::~ConstructorInstance()
{
    data_.restorePrevious();
}

COSInterfacePtr ConstructorInstance::getObject()
{
    data_.activate();
    if (COSInterfacePtr object = data_.getPendingObject())
        return object;
    vqArray_tag* array = data_.getObjectArray();
    if (!teskIsTESK(array) || vqIsEmpty(array))
        return nullptr;
    return omGetArrayElement(array, 0);
}

} // namespace tesk
