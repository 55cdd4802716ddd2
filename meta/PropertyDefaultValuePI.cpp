/*
 * Converts a property's stored default into a language array on reading, and undoes that
 * conversion before destroying the array on release. Properties that cannot have a default, or
 * have none defined, raise an error that says which case applies.
 */
#include "meta/PropertyDefaultValuePI.h"

#include <tesk/COSDataType.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/teskConvertArrayToExternalInPlace.h>
#include <tesk/teskConvertArrayToInternalInPlace.h>
#include <vq/vq.h>

#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

COSValue PropertyDefaultValuePI::getValue(COSInterface* metaObject)
{
    const COSPropInfo* described = cosiToProp(metaObject);
    if (!described)
        return COSValue();
    // Abstract comes first: an abstract dynamic property reports being abstract.
    if (described->isAbstract())
        throwError<NoDefaultPermittedMsgException>(described->getName(), "abstract");
    if (dynamic_cast<const COSGenericDynamicPropI*>(described))
        throwError<NoDefaultPermittedMsgException>(described->getName(), "dynamic");
    if (!described->isInitAllowed())
        throwError<NoDefaultDefinedMsgException>(described->getName());
    const COSDataTypePtr type = described->getDataType();
    // Without a usable data type or a conversion to "any", the read gives null and not an error.
    if (!COSDataTypePtrHelper().getObject(type))
        return COSValue();
    const COSTypeConversion* conversion = COSTypeRepository::getConversion(COSNameID("any"), type.getID());
    if (!conversion)
        return COSValue();
    auto* array = pointerValue<vqArray_tag*>(conversion->to(described->getFactoryDefault()));
    // The converted array belongs to this method until it is returned. The guard destroys it if
    // the next step throws, and is dismissed once the caller is about to take over.
    OnFailure dropArray([array] { vqDestroyArray(array); });
    teskConvertArrayToInternalInPlace(array, true);
    dropArray.dismiss();
    return COSValue(array);
}

void PropertyDefaultValuePI::releaseValue(COSInterface*, COSValue value)
{
    auto* array = pointerValue<vqArray_tag*>(value);
    // Reads that ended in null have nothing to give back.
    if (!array)
        return;
    // Destroyed also when giving the references back fails part way.
    const ScopeExit dropArray([array] { vqDestroyArray(array); });
    // Counterpart of the in-place conversion in getValue; it has to run while the array still
    // exists, so destruction is left to the guard.
    teskConvertArrayToExternalInPlace(array, false);
}

} // namespace tesk
