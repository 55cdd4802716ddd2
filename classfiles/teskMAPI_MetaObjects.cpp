/*
 * Finds the meta.class object of a class, given either an object array or a class name, and
 * returns it wrapped in an array. Both entries share one lookup and raise the same NoMetaData
 * error when it yields nothing.
 */
#include <tesk/teskMAPI.h>

#include <resource/BaseMsgID.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"

namespace tesk {
namespace {

// A 1-by-1 array of the class's meta.class object; null when the class has none.
vqArray_tag* metaObjectArray(const COSNameID& classID)
{
    const COSInterfacePtr metaObject = COSClassI::igetClassInterface(classID, false);
    return metaObject ? omCreateCOSInterfaceScalar(metaObject) : nullptr;
}

} // namespace

vqArray_tag* teskMAPI_GetMetaObjectFromArray(vqArray_tag* array)
{
    if (array && teskIsTESK(array)) {
        // An array without a single common class gives null here and falls through to the error.
        if (COSClassI* const cls = omGetHomogeneousClass(array, false)) {
            if (vqArray_tag* const result = metaObjectArray(cls->getClassID()))
                return result;
        }
    }
    // Reached for a null array, a non-object, or a class without a meta object. The call raises,
    // so no return follows.
    vqErrMsgId(component_DOVRIK::catalog_class::key_NoMetaData(""));
}

vqArray_tag* teskMAPI_GetMetaObjectFromString(const char* className)
{
    vqArray_tag* const result = metaObjectArray(COSNameID(className));
    if (!result)
        vqErrMsgId(component_DOVRIK::catalog_class::key_NoMetaData(className ? className : ""));
    return result;
}

} // namespace tesk
