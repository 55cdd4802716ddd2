#include <tesk/omObjectArray.h>
#include <tesk/teskGetMetaClassFromName.h>
#include <tesk/teskMetaClassHandlers.h>
#include <vq/vq.h>

#include <string>

#include "classes/COSClassI.h"
#include "foundation/COSDictionaryI.h"
#include "foundation/SchemaClassIDs.h"
#include "host/ArgumentCounts.h"

namespace {

using namespace tesk;

// Generated code passes the name alone, but an attribute's "?" text reaches the handlers from
// any expression: no input is refused rather than read.
std::string classNameInput(int nrhs, const vqArray_tag** prhs)
{
    if (nrhs < 1)
        matrix::detail::error_minrhs();
    return vqArrayToStdString(prhs[0]);
}

// The meta object when the class has one, else null; builds nothing.
vqArray_tag* existingMetaClass(const char* name)
{
    const COSNameID id = COSDictionaryI::queryNameID(name);
    if (id.isEmpty())
        return nullptr;
    COSInterfacePtr metaObject = COSClassI::igetClassInterface(id, false);
    return metaObject ? omCreateCOSInterfaceScalar(metaObject) : nullptr;
}

} // namespace

void teskMetaClass(int /*nlhs*/, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    plhs[0] = teskGetMetaClassFromName(classNameInput(nrhs, prhs).c_str());
}

void teskMetaClassUser(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    tesk::checkOneInputAtMostOneOutput(nlhs, nrhs);
    plhs[0] = teskGetMetaClassFromName(vqGetClassName(prhs[0]));
}

void teskIsObject(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    tesk::checkOneInputAtMostOneOutput(nlhs, nrhs);
    const vqArray_tag* value = prhs[0];
    plhs[0] = vqCreateLogicalScalar((value && value->classID() == vqObjectClass) || teskIsTESK(value));
}

void teskMetaClassWithoutInit(int /*nlhs*/, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    const std::string name = classNameInput(nrhs, prhs);
    vqArray_tag* found = existingMetaClass(name.c_str());
    if (!found && omIsTESKClass(name.c_str(), true))
        found = existingMetaClass(name.c_str());
    plhs[0] = found ? found : omCreateTESKEmpty(tesk::getSchemaClassClassID());
}
