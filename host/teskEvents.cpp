#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>
#include <tesk/COSEventInfo.h>
#include <tesk/teskClassListings.h>

#include <string>
#include <vector>

#include "classes/COSClassI.h"
#include "display/EventVisitor.h"
#include "host/ClassListing.h"

using namespace tesk;

void teskEvents(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    listClassMembers<DOVRIK::ClassText::EVENTS_FUNCTION_LABEL,
        DOVRIK::ClassText::EVENTS_FUNCTION_NO_EVENTS_LABEL>(
        nlhs, plhs, nrhs, prhs, [](COSClassI* cls, std::vector<std::string>& names) {
            EventVisitor visitor(COSGetPublicClient(), cls->getClassID());
            cls->applyToAllEvents(&visitor);
            for (const COSEventInfo* event : visitor.getEvents())
                names.emplace_back(event->getName() ? event->getName() : "");
        });
}
