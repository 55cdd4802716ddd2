// Filling the empty places of an object array with the default element of its class.
#include <memory>

#include <resource/BaseMsgID.h>
#include <tesk/COSInterface.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueClassMetaData.h"
#include "foundation/OutOfMemory.h"
#include "foundation/OwnedArray.h"
#include "host/isSingleObject.h"
#include "host/omGetDispatcherTypeIndex.h"

namespace {

using tesk::COSClassI;
using tesk::COSInterfacePtr;

namespace keys = component_DOVRIK::catalog_class;

// The default the class gives, asked through a class array that lives for the question alone.
vqArray_tag* defaultOf(COSClassI* cls)
{
    auto metaData = tesk::translateOutOfMemory(
        [cls] { return std::make_unique<tesk::OpaqueClassMetaData>(cls->getClassID()); });
    const tesk::OwnedArray classArray(omCreateOpaqueMetaDataArray(metaData.get()));
    metaData.release();
    vqSetArrayScope(classArray.get(), 0);
    return omGetDefaultElement(classArray.get());
}

} // namespace

void omPopulateTESKvqArray(vqArray_tag* target, vqArray_tag* defaultElement)
{
    if (!teskIsTESK(target) || omIsSchemaID(target))
        return;
    COSClassI* cls = omGetHomogeneousClass(target, false);
    if (!cls)
        return;
    const bool heterogeneous = cls->isDerivedFrom(tesk::COSNameID("dovrik.mixin.Heterogeneous"));
    const bool enumeration = cls->isEnumeration();
    tesk::OwnedArray made;
    COSInterfacePtr prototype;
    bool differs = false;
    for (std::size_t i = 0, n = vqGetNumberOfElements(target); i < n; ++i) {
        if (omGetArrayElement(target, i))
            continue;
        if (prototype) {
            omSetArrayElement(target, i, enumeration ? prototype : prototype->copy(cls->getClient()));
            continue;
        }
        if (!defaultElement) {
            made.reset(defaultOf(cls));
            defaultElement = made.get();
        } else if (!tesk::isSingleObject(defaultElement))
            vqErrMsgId(keys::key_defaultObjectMustBeScalar(cls->getClassID().getText()));
        // The index recorded for each: both are object arrays, whose array class is always the same.
        differs = tesk::omGetDispatcherTypeIndex(defaultElement) != tesk::omGetDispatcherTypeIndex(target);
        prototype = omGetArrayElement(defaultElement, 0);
        // A default made here has given its element.
        made.reset();
        omSetArrayElement(target, i, prototype);
    }
    if (heterogeneous && differs)
        vqSetHeterogeneous(target, true);
}
