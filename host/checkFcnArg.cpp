#include "host/checkFcnArg.h"

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"

namespace tesk {

int checkFcnArg(std::string& name, const vqArray_tag* const* inputs, COSClassI*& cls)
{
    name.clear();
    cls = nullptr;
    const vqArray_tag* input = inputs[0];
    if (input && input->classID() == vqCharClass) {
        name = vqArrayToStdString(input);
    } else {
        if (teskIsTESK(input))
            cls = omGetHomogeneousClass(input, true);
        const char* className = cls ? cls->getName() : (input ? vqGetClassName(input) : nullptr);
        name = className ? className : "";
    }
    // The whole text names the class: a text cut at a zero code would name what its prefix names.
    cls = nullptr;
    if (!name.empty() && name.find('\0') == std::string::npos) {
        const COSNameID id(name.c_str());
        if (input && input->classID() == vqCharClass)
            COSClassI::igetClass(id, true);
        cls = ClassUpdater(id).getUpdatedClass();
    }
    if (!cls)
        return 1;
    omInitClass(cls, true);
    return 0;
}

} // namespace tesk
