#include <resource/BaseMsgID.h>
#include <tesk/teskClassListings.h>

#include <string>
#include <vector>

#include "classes/COSClassI.h"
#include "host/ClassListing.h"

using namespace tesk;

void teskSuperclasses(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs)
{
    listClassMembers<DOVRIK::ClassText::SUPERCLASSES_FUNCTION_LABEL,
        DOVRIK::ClassText::SUPERCLASSES_FUNCTION_NO_SUPERS_LABEL>(
        nlhs, plhs, nrhs, prhs, [](COSClassI* cls, std::vector<std::string>& names) {
            const COSNameID self = cls->getClassID();
            for (Enumeration<COSNameID> ids = cls->getComponentClasses(); ids.hasMoreElements();) {
                const COSNameID id = ids.nextElement();
                if (id == self)
                    continue;
                // A listing loads nothing: a superclass not loaded is not known to be hidden.
                COSClassI* superclass = COSClassI::igetClass(id, false);
                if (superclass && superclass->isHidden())
                    continue;
                names.emplace_back(id.getText() ? id.getText() : "");
            }
        });
}
