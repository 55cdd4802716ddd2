#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"

namespace tesk {

COSClassI* getMethodClass(const COSNameID& classID, vqArray_tag*)
{
    COSClassI* const cls = COSClassI::igetClass(classID, true);
    if (!cls)
        return nullptr;
    omInitClass(cls, true);
    // A method of a class whose file is still being read would run against half a class.
    if (omIsMDefinedClassBeingDefined(omGetMDefinedClassInfo(cls)))
        throwError<RecursiveDefinitionMsgException>(classID.getText());
    return cls;
}

} // namespace tesk
