// Element references of object arrays as they are stored: their kind (external for
// the language's variables, internal for property values) and moving them between kinds.
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/omObjectArrayI.h"
#include "objects/COSInterfaceI.h"

namespace {

tesk::COSInterfacePtr* slotsOf(vqArray_tag* array)
{
    tesk::needObjectArray(array);
    return tesk::asReference(static_cast<vqOpaqueWord*>(vqGetData(array)));
}

void setEveryReferenceType(vqArray_tag* array, tesk::COSReferenceType type)
{
    tesk::COSInterfacePtr* slots = slotsOf(array);
    for (std::size_t i = 0, n = vqGetNumberOfElements(array); i < n; ++i)
        slots[i].setReferenceType(type);
}

} // namespace

tesk::COSInterfacePtr cosiGetArrayElement(const vqArray_tag* array, unsigned long index)
{
    const tesk::COSInterfacePtr* slots = slotsOf(const_cast<vqArray_tag*>(array));
    tesk::needElementIndex(array, index);
    return slots[index];
}

void omMakeRefsExternal(vqArray_tag* array)
{
    setEveryReferenceType(array, tesk::kExternalReference);
}

void omMakeRefsInternal(vqArray_tag* array)
{
    setEveryReferenceType(array, tesk::kInternalReference);
}

void omMakeNewRefsExternal(vqArray_tag* array)
{
    tesk::COSInterfacePtr* slots = slotsOf(array);
    for (std::size_t i = 0, n = vqGetNumberOfElements(array); i < n; ++i) {
        if (!slots[i] || slots[i].getReferenceType() == tesk::kExternalReference)
            continue;
        slots[i].setReferenceType(tesk::kExternalReference);
        // The language's variable the array goes to holds it for the statement too.
        tesk::COSInterfaceI::from(slots[i])->addTempExternalRef();
    }
}
