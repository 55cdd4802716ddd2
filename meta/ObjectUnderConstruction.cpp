/*
 * Fetches the object a constructor has to fill in, treating null outputs, an array of another kind
 * and a null element alike as an invalid handle.
 */
#include "meta/ObjectUnderConstruction.h"

#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>

namespace tesk {

COSInterfacePtr objectUnderConstruction(const COSValue* outputs)
{
    const auto* array = outputs ? pointerValue<const vqArray_tag*>(outputs[0]) : nullptr;
    COSInterfacePtr object;
    if (array && teskIsTESK(array))
        object = omGetArrayElement(array, 0);
    if (!object)
        throwError<InvalidHandleMsgException>();
    return object;
}

} // namespace tesk
