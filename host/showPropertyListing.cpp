#include "host/showPropertyListing.h"

#include <cstddef>

#include <services/Newline.h>
#include <tesk/COSClass.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "host/ArgumentCounts.h"
#include "host/callDispOrDisplayFunction.h"
#include "host/classOfObjects.h"

namespace tesk {

void showPropertyListing(const COSClient* client, int outputCount, int inputCount, const COSValue* inputs,
    PropertyListingBuilder buildListing, NoPropertiesLabel noPropertiesLabel)
{
    checkArgumentCounts(outputCount, 0, inputCount, 1, 1);
    const vqArray_tag* objects = pointerValue<vqArray_tag*>(inputs[0]);
    const std::size_t n = vqGetNumberOfElements(objects);
    if (n == 0)
        return;
    if (n > 1)
        vqErrMsgId(component_DOVRIK::component_class::catalog_get::key_ScalarRequired());
    COSClass* const cls = classOfObjects(objects);
    vqArray_tag* const listing = buildListing(objects, client, cls);
    vqSetArrayScope(listing, 0);
    const ScopeExit destroyListing([listing] { vqDestroyArray(listing); });
    const vqClassID id = listing->classID();
    if ((id == vqStructClass || id == vqObjectClass) && vqGetNumberOfFields(listing) > 0) {
        callDispOrDisplayFunction(listing, "disp");
        return;
    }
    utPrintf("%s", GetNewline());
    writeI18nTextID(noPropertiesLabel(cls->getClassID().getText()));
    utPrintf("%s", GetNewline());
}

} // namespace tesk
