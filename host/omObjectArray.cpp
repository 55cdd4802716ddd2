#include <tesk/omObjectArray.h>

#include <dispatcher/Mdispatcher.h>
#include <dispatcher/Mobject_system.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueMetaData.h"
#include "classes/omObjectArrayI.h"
#include "foundation/COSContextI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

using tesk::COSClassI;
using tesk::COSInterface;
using tesk::COSInterfacePtr;

namespace {

vqOpaqueKind* gSubClass = nullptr;

// The kind is registered while the context starts, so the first use starts it.
vqOpaqueKind* teskKind()
{
    if (!gSubClass)
        tesk::COSContextI::igetThreadContext();
    return gSubClass;
}

const COSInterfacePtr* elementsOf(const vqArray_tag* array)
{
    return tesk::asReference(static_cast<const vqOpaqueWord*>(vqGetData(array)));
}

COSClassI* classOf(COSInterface* object)
{
    return object ? COSClassI::from(object->getClass()) : nullptr;
}

} // namespace

namespace tesk {

const vqArray_tag* needObjectArray(const vqArray_tag* array)
{
    if (!teskIsTESK(array) || isMetaDataArray(array))
        throwError<InvalidHandleMsgException>();
    return array;
}

// Raised as the array library raises its own index errors.
void needElementIndex(const vqArray_tag* array, std::uint64_t index)
{
    const std::size_t count = vqGetNumberOfElements(array);
    if (index >= count)
        vqErrMsgIdAndTxt(vq::kErrIndexOutOfRange, "Index %llu is out of range for an array of %zu elements.",
            static_cast<unsigned long long>(index), count);
}

} // namespace tesk

void omSetSubClass(vqOpaqueKind* handle)
{
    gSubClass = handle;
}

bool teskIsTESK(const vqArray_tag* array)
{
    return gSubClass && vqGetSubclass(array) == gSubClass;
}

vqArray_tag* omCreateTESKMatrix(unsigned long m, unsigned long n, tesk::COSNameID classID)
{
    vqArray_tag* array = tesk::translateOutOfMemory([&] { return vqCreateOpaqueMatrix(m, n, teskKind()); });
    // Only a class already in the table: making an array never loads one.
    if (tesk::COSClass* cls = classID.isEmpty() ? nullptr : tesk::COSClass::getClass(classID))
        vqSetCachedTypeIndex(array, COSClassI::from(cls)->getDispatcherClassID());
    return array;
}

vqArray_tag* omCreateTESKEmpty(tesk::COSNameID classID)
{
    return omCreateTESKMatrix(0, 0, classID);
}

vqArray_tag* omCreateCOSInterfaceScalar(COSInterface* object)
{
    return omCreateTESKScalar(COSInterfacePtr(object, tesk::kExternalReference));
}

vqArray_tag* omCreateTESKScalar(COSInterfacePtr object)
{
    vqArray_tag* array = omCreateTESKMatrix(1, 1, tesk::COSNameID());
    tesk::OnFailure dropArray([array] { vqDestroyArray(array); });
    // The object's own class, which need not be the one the table holds under its name.
    if (COSClassI* cls = classOf(object))
        vqSetCachedTypeIndex(array, cls->getDispatcherClassID());
    omSetArrayElement(array, 0, std::move(object));
    return array;
}

vqArray_tag* omCreateTESKOpaqueMatrix(unsigned long m, unsigned long n)
{
    return omCreateTESKMatrix(m, n, tesk::COSNameID());
}

void omResizeTESKArray(vqArray_tag* array, std::size_t dimensionCount, const std::size_t* sizes)
{
    vqResizeArray(array, dimensionCount, sizes);
}

vqArray_tag* omCreateScalarArray(COSInterface* object)
{
    return omCreateCOSInterfaceScalar(object);
}

COSInterfacePtr omGetArrayElement(const vqArray_tag* array, unsigned long index)
{
    tesk::needElementIndex(tesk::needObjectArray(array), index);
    return COSInterfacePtr(static_cast<COSInterface*>(elementsOf(array)[index]));
}

void omSetArrayElement(vqArray_tag* array, unsigned long index, COSInterfacePtr element)
{
    tesk::needElementIndex(tesk::needObjectArray(array), index);
    COSInterfacePtr& slot = tesk::asReference(static_cast<vqOpaqueWord*>(vqGetData(array)))[index];
    // The link that may fail to be made comes first, so that a failure leaves the slot as it was.
    if (element)
        element->rootToArray(array);
    COSInterfacePtr old(std::move(slot));
    if (old && old != element)
        old->unrootFromArray(array);
    slot = std::move(element);
    // Last, so that a failing release finds the array complete.
    old.release();
}

void* tesk::teskGetScalarObjectValue(COSNameID className, COSValue value)
{
    auto* array = pointerValue<vqArray_tag*>(value);
    // A meta-data array names a class but holds no objects.
    if (!tesk::isObjectArray(array) || vqGetNumberOfElements(array) == 0)
        return nullptr;
    COSInterfacePtr object = omGetArrayElement(array, 0);
    return object ? object->getData(className) : nullptr;
}

COSClassI* omGetHomogeneousClass(const vqArray_tag* array, bool load)
{
    if (!teskIsTESK(array))
        return nullptr;
    if (tesk::isMetaDataArray(array)) {
        const tesk::OpaqueMetaData* metaData = tesk::metaDataOf(array);
        return metaData ? COSClassI::igetClass(metaData->getNameID(), load) : nullptr;
    }
    if (Mdispatcher::pDMain) {
        const int typeIndex = vqGetCachedTypeIndex(array);
        if (COSClassI* cls = omGetClassFromTypeIndex(typeIndex))
            return cls;
        Mobject_system* os = mdGetObjectSystem();
        const char* name = typeIndex > 0 && os ? os->getTypeName(typeIndex) : nullptr;
        if (name)
            if (COSClassI* cls = COSClassI::igetClass(tesk::COSNameID(name), load))
                return cls;
    }
    std::size_t const n = vqGetNumberOfElements(array);
    if (n == 0)
        return nullptr;
    const COSInterfacePtr* elements = elementsOf(array);
    COSClassI* first = classOf(elements[0]);
    if (!first)
        return nullptr;
    for (std::size_t i = 1; i < n; ++i)
        if (!elements[i] || classOf(elements[i]) != first)
            return nullptr;
    return first;
}
