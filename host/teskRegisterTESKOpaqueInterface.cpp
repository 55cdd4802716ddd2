// The object-array interface: the "TESK" kind's callback table and its lifetime slots.
#include "foundation/StartupRoutines.h"

#include <tesk/COSClient.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueMetaData.h"
#include "classes/omObjectArrayI.h"
#include "foundation/OutOfMemory.h"
#include "host/OpaqueInterfaceCallbacks.h"
#include "host/omCreateConvertedCopy.h"
#include "host/omGetClassName.h"
#include "host/omGetDispatcherTypeIndex.h"
#include "host/omGetNumberOfBytes.h"
#include "host/omGetPropertyCellList.h"
#include "host/omIsA.h"
#include "host/omIsArrayOfClass.h"
#include "host/omLookupPropertyMetaData.h"

namespace tesk {
namespace {

bool gOpaqueInterfaceRegistered = false;

// A metadata array owns the metadata object in its word 0; a copy of one holds none.

void omDestroyArrayContents(vqArray_tag* array)
{
    if (isMetaDataArray(array)) {
        delete metaDataOf(array);
        return;
    }
    std::size_t const n = vqGetNumberOfElements(array);
    if (n == 0)
        return;
    // The block is this header's alone by now, so taking the words for writing copies nothing.
    COSInterfacePtr* elements = asReference(static_cast<vqOpaqueWord*>(vqGetData(array)));
    for (std::size_t i = 0; i < n; ++i)
        dropElement(elements[i], array);
}

void omReleaseElement(vqOpaqueWord* element, vqArray_tag* array)
{
    if (!element)
        return;
    if (isMetaDataArray(array)) {
        delete static_cast<OpaqueMetaData*>(*element);
        return;
    }
    dropElement(*asReference(element), array);
}

void omCopyElement(vqArray_tag* newArray, const vqOpaqueWord* source, vqOpaqueWord* out)
{
    COSInterfacePtr& copy = *asReference(out);
    copy = nullptr;
    if (isMetaDataArray(newArray))
        return;
    const COSInterfacePtr& original = *asReference(source);
    if (!original)
        return;
    COSClass* cls = original->getClass();
    const bool share = original->isHandle() || original->isBeingDestroyed()
        || vqGetOpaqueKindMark(newArray) == kMarkedForAssignment || (cls && cls->isEnumeration());
    if (share) {
        copy = original;
    } else {
        auto* ownClass = COSClassI::from(cls);
        COSInterfacePtr made = original->copy(ownClass ? ownClass->getClient() : COSGetPublicClient());
        made.setReferenceType(original.getReferenceType());
        copy = std::move(made);
    }
    if (!copy)
        return;
    try {
        copy->rootToArray(newArray);
    } catch (...) {
        // The caller gives back only the words copied before the failing one.
        copy = nullptr;
        throw;
    }
}

} // namespace

bool teskRegisterTESKOpaqueInterface()
{
    if (gOpaqueInterfaceRegistered)
        return true;
    vqOpaqueInterface table {};
    table.createClassArray = omCreateClassArray;
    table.createClassArrayCallback = omCreateClassArrayCallback;
    table.destroyArrayContents = omDestroyArrayContents;
    table.releaseElement = omReleaseElement;
    table.copyElement = omCopyElement;
    table.getClassName = omGetClassName;
    table.getNumberOfBytes = omGetNumberOfBytes;
    table.isArrayOfClass = omIsArrayOfClass;
    table.createConvertedCopy = omCreateConvertedCopy;
    table.getPropertyCellList = omGetPropertyCellList;
    table.isA = omIsA;
    table.isEqual = omIsEqualCallback;
    table.getDispatcherTypeIndex = omGetDispatcherTypeIndex;
    table.clearClasses = omClearClassesCallback;
    table.isClassName = omIsTESKClassCallback;
    table.slot4 = table.slot5 = table.slot7 = table.slot9 = table.slot16 = table.slot41 = omOpaqueNoOperation;
    table.convertToExternal = omConvertArrayToExternalCallback;
    table.slot18 = table.slot19 = table.slot36 = omOpaqueAnswerZero;
    table.convertToSavedForm = omConvertToSavedFormCallback;
    table.convertFromSavedForm = omConvertFromSavedFormCallback;
    table.constructObject = omConstructObject;
    table.callDispatchMethod = omCallDovrikDispatchMethod;
    table.createMethodArray = omCreateMethodArray;
    table.callOpaqueMethod = omCallOpaqueMethod;
    table.createStaticMethodArray = omCreateStaticMethodArray;
    table.callMethodWithClient = omCallMethodWithClientCallback;
    table.isMethodFirstArgDispatch = omIsMethodFirstArgDispatchCallback;
    table.getMethodDescriptions = omGetMethodDescriptions;
    table.getMethodLocation = omGetMethodLocation;
    table.getPropertyByName = omGetPropertyByName;
    table.getPropertyByMetaData = omGetPropertyByMetaData;
    table.lookupPropertyMetaData = omLookupPropertyMetaData;
    table.setPropertyByMetaData = omSetPropertyByMetaData;
    table.setPropertyByName = omSetPropertyByName;
    table.slot42 = table.slot43 = table.slot44 = omOpaqueAnswerOne;
    table.getDefaultElement = omGetDefaultElement;
    omSetSubClass(translateOutOfMemory([&] { return vqSubclassOpaqueArray("TESK", &table); }));
    gOpaqueInterfaceRegistered = true;
    return true;
}

} // namespace tesk
