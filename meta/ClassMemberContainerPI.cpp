#include "meta/ClassMemberContainerPI.h"

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

COSValue ClassMemberContainerPI::getValue(COSInterface* member)
{
    COSClassI* definingClass = cosiClassOfMember(member);
    if (!definingClass)
        return COSValue();
    // Looked up without loading: a class being cleared reads as no class.
    const COSInterfacePtr metaObject = COSClassI::igetClassInterface(definingClass->getClassID(), false);
    if (!metaObject)
        return COSValue();
    return COSValue(omCreateScalarArray(metaObject));
}

void ClassMemberContainerPI::releaseValue(COSInterface*, COSValue value)
{
    vqDestroyArray(pointerValue<vqArray_tag*>(value));
}

} // namespace tesk
