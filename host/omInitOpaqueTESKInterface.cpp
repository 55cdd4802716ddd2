// The one-time start-up the dispatcher's object system asks for, and the switches and commands
// it leaves with the services library.
#include <tesk/omInitOpaqueTESKInterface.h>

#include <services/Command.h>
#include <services/Feature.h>
#include <tesk/COSContext.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vqArray.h>
#include <vq/vqError.h>

#include "classes/omObjectArrayI.h"
#include "foundation/OutOfMemory.h"
#include "host/ArgumentCounts.h"
#include "host/registerConnectivityClasses.h"

namespace {

bool gInterfaceInitialized = false;

// The "isheterogeneous" query: whether one value is a heterogeneous array of objects.
void teskIsHeterogeneousFeature(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    tesk::checkOneInputAtMostOneOutput(nlhs, nrhs);
    const vqArray_tag* value = prhs[0];
    plhs[0] = vqCreateLogicalScalar(tesk::isObjectArray(value) && vqIsHeterogeneousArray(value));
}

} // namespace

void omInitOpaqueTESKInterface()
{
    if (gInterfaceInitialized)
        return;
    // Set before the work, so that a call made by the start-up itself does nothing.
    gInterfaceInitialized = true;
    tesk::COSContext::getThreadContext();
    teskInitPerfTools();
    tesk::translateOutOfMemory([] {
        svRegisterFeature("ObjectToStructConversion", 1, nullptr, nullptr);
        svRegisterFeature("isheterogeneous", 0, nullptr, teskIsHeterogeneousFeature);
        svRegisterFeature("TreeConnect", 0, tesk::registerConnectivityClasses, nullptr);
    });
}

void teskInitPerfTools()
{
    tesk::translateOutOfMemory([] {
        svRegisterNoArg("TimeInfoClear", omTimeInfoClear);
        svRegisterNoArg("TimeInfoDisplay", omTimeInfoDisplay);
    });
}

void omTimeInfoClear()
{
    utTimeInfoClear();
}

void omTimeInfoDisplay()
{
    utTimeInfoDisplay();
}
