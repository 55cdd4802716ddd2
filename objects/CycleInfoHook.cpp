// The process-wide hook through which the older object system walks its own values.
#include <tesk/CycleInfo.h>

#include "objects/COSCycleInfo.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

ZUVCycleInfoFcn gCycleInfoHook = nullptr;

} // namespace

CycleInfo::~CycleInfo() = default;

ExtCycleInfo::~ExtCycleInfo() = default;

ExtCycleInfo* getExternalCycleInfo(vqArray_tag* array)
{
    return gCycleInfoHook ? gCycleInfoHook(array) : nullptr;
}

} // namespace tesk

void teskRegisterZUVCycleInfoFcn(tesk::ZUVCycleInfoFcn function)
{
    tesk::gCycleInfoHook = function;
}

tesk::CycleInfo* teskNewCycleInfo(tesk::COSInterface* object, tesk::CycleInfo* parent)
{
    tesk::COSInterfaceI* instance = tesk::COSInterfaceI::from(object);
    return instance ? new tesk::COSCycleInfo(instance, parent, false) : nullptr;
}
