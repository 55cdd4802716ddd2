// The object-array interface: the "TESK" kind's callback table and its lifetime slots.
#include "host/HostStartup.h"

#include <tesk/COSClient.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "host/omObjectArrayI.h"

namespace tesk {
namespace {

bool gOpaqueInterfaceRegistered = false;

// Metadata arrays hold no object in word 0, so every slot leaves their word alone; their
// owned metadata object arrives with the metadata arrays themselves.

void omDestroyArrayContents(vqArray_tag* array)
{
    if (isMetaDataArray(array))
        return;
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
    if (!element || isMetaDataArray(array))
        return;
    dropElement(*asReference(element), array);
}

void omCopyElement(vqArray_tag* newArray, vqOpaqueWord const* source, vqOpaqueWord* out)
{
    COSInterfacePtr& copy = *asReference(out);
    copy = nullptr;
    if (isMetaDataArray(newArray))
        return;
    COSInterfacePtr const& original = *asReference(source);
    if (!original)
        return;
    COSClass* cls = original->getClass();
    bool const share = original->isHandle() || original->isBeingDestroyed()
        || vqGetOpaqueKindMark(newArray) == kMarkedForAssignment || (cls && cls->isEnumeration());
    if (share) {
        copy = original;
    } else {
        auto* ownClass = dynamic_cast<COSClassI*>(cls);
        COSInterfacePtr made = original->copy(ownClass ? ownClass->getClient() : COSGetPublicClient());
        made.setReferenceType(original.getReferenceType());
        copy = std::move(made);
    }
    if (copy)
        copy->rootToArray(newArray);
}

} // namespace
} // namespace tesk

bool teskRegisterTESKOpaqueInterface()
{
    if (tesk::gOpaqueInterfaceRegistered)
        return true;
    vqOpaqueInterface table {};
    table.destroyArrayContents = tesk::omDestroyArrayContents;
    table.releaseElement = tesk::omReleaseElement;
    table.copyElement = tesk::omCopyElement;
    omSetSubClass(vqSubclassOpaqueArray("TESK", &table));
    tesk::gOpaqueInterfaceRegistered = true;
    return true;
}
