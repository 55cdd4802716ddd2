#include "host/showPropertyListing.h"

#include <cstddef>

#include <services/Newline.h>
#include <tesk/COSClass.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "foundation/OwnedArray.h"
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
    const OwnedArray listing = ownedOffList(buildListing(objects, client, cls));
    const vqClassID id = listing->classID();
    if ((id == vqStructClass || id == vqObjectClass) && vqGetNumberOfFields(listing.get()) > 0) {
        callDispOrDisplayFunction(listing.get(), "disp");
        return;
    }
    utPrintf("%s", GetNewline());
    writeI18nTextID(noPropertiesLabel(cls->getClassID().getText()));
    utPrintf("%s", GetNewline());
}

} // namespace tesk
