// Element references of object arrays as they are stored: their kind (external for
// the language's variables, internal for property values) and moving them between kinds.
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include <stdexcept>
#include <string>

#include "classes/omObjectArrayI.h"
#include "objects/COSInterfaceI.h"

namespace {

tesk::COSInterfacePtr* slotsOf(vqArray_tag* array, const char* operation)
{
    if (!teskIsTESK(array) || tesk::isMetaDataArray(array))
        throw std::invalid_argument(std::string(operation) + " needs an object array");
    return tesk::asReference(static_cast<vqOpaqueWord*>(vqGetData(array)));
}

void setEveryReferenceType(vqArray_tag* array, tesk::COSReferenceType type, const char* operation)
{
    tesk::COSInterfacePtr* slots = slotsOf(array, operation);
    for (std::size_t i = 0, n = vqGetNumberOfElements(array); i < n; ++i)
        slots[i].setReferenceType(type);
}

} // namespace

tesk::COSInterfacePtr cosiGetArrayElement(const vqArray_tag* array, unsigned long index)
{
    const tesk::COSInterfacePtr* slots = slotsOf(const_cast<vqArray_tag*>(array), "cosiGetArrayElement");
    if (index >= vqGetNumberOfElements(array))
        throw std::out_of_range("cosiGetArrayElement: index " + std::to_string(index)
            + " is beyond an array of " + std::to_string(vqGetNumberOfElements(array)) + " elements");
    return slots[index];
}

void omMakeRefsExternal(vqArray_tag* array)
{
    setEveryReferenceType(array, tesk::kExternalReference, "omMakeRefsExternal");
}

void omMakeRefsInternal(vqArray_tag* array)
{
    setEveryReferenceType(array, tesk::kInternalReference, "omMakeRefsInternal");
}

void omMakeNewRefsExternal(vqArray_tag* array)
{
    tesk::COSInterfacePtr* slots = slotsOf(array, "omMakeNewRefsExternal");
    for (std::size_t i = 0, n = vqGetNumberOfElements(array); i < n; ++i) {
        if (!slots[i] || slots[i].getReferenceType() == tesk::kExternalReference)
            continue;
        slots[i].setReferenceType(tesk::kExternalReference);
        // The language's variable the array goes to holds it for the statement too.
        tesk::COSInterfaceI::from(slots[i])->addTempExternalRef();
    }
}
