#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConstructionHandlers.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"

namespace {

using namespace tesk;

// The constructor's output becomes the record's objects; anything but objects of the record's
// class, a missing output included, is refused.
void takeOutput(ConstructorInstanceData* record, const vqArray_tag* output)
{
    COSClassI* cls
        = teskIsTESK(output) && !omIsSchemaID(output) ? omGetHomogeneousClass(output, false) : nullptr;
    if (!cls || cls->getClassID() != record->getClassID()) {
        const COSNameID& classID = record->getClassID();
        throwError<MustReturnObjectMsgException>(classID.isEmpty() ? "" : classID.getText());
    }
    record->setObjectArray(vqCreateSharedDataCopy(output));
}

} // namespace

void teskConstructorDone(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    const vqArray_tag* output = nrhs > 0 ? prhs[0] : nullptr;
    ConstructorInstanceData* record = ConstructorInstanceData::current();
    const bool heldObjects = record && record->getObjectArray();
    if (record)
        takeOutput(record, output);
    const vqArray_tag* result = output;
    // Only a construction of objects ends here; a record without them just takes the output.
    if (heldObjects) {
        record->activate();
        result = record->getObjectArray();
    }
    if (nlhs > 0)
        plhs[0] = result ? vqCreateSharedDataCopy(result) : nullptr;
}
