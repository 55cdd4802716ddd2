#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConstructionHandlers.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"
#include "classes/omClassFileServices.h"
#include "foundation/ScopeExit.h"
#include "host/getExecutingClassName.h"

namespace {

using namespace tesk;

// The record's objects, made now when nothing sized the record; false for a record without array.
bool outputRecordedObjects(ConstructorInstanceData* record, vqArray_tag** plhs)
{
    vqArray_tag* array = record ? record->getObjectArray() : nullptr;
    if (!array)
        return false;
    if (!record->isSizeSet()) {
        std::size_t const one[2] = { 1, 1 };
        record->setCurrentSize(2, one);
    }
    plhs[0] = vqCreateSharedDataCopy(record->getObjectArray());
    return true;
}

} // namespace

void teskInstance(int /*nlhs*/, vqArray_tag** plhs, int /*nrhs*/, const vqArray_tag** /*prhs*/)
{
    if (outputRecordedObjects(ConstructorInstanceData::current(), plhs))
        return;

    const COSNameID className = getExecutingClassName();
    COSClassI* cls = className.isEmpty() ? nullptr : COSClassI::igetClass(className, false);
    if (!cls)
        vqErrMsgId(component_DOVRIK::catalog_class::key_ParseError());
    if (omIsMDefinedClassBeingDefined(omGetMDefinedClassInfo(cls)))
        throwError<RecursiveDefinitionMsgException>(className.getText());
    omInitClass(cls, true);

    // Code of the class run outside a construction gets an object of its own.
    ConstructorInstanceData record(cls->getClassID());
    record.setObjectArray(omCreateTESKMatrix(0, 0, cls->getClassID()));
    record.makeCurrent();
    const ScopeExit restore([&record] { record.restorePrevious(); });
    outputRecordedObjects(&record, plhs);
}
