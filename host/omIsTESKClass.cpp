// Class questions of the host interface that the calling road asks.
#include <fl/except.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"

void omInitClass(tesk::COSClassI* cls, bool throwOnError)
{
    if (cls)
        cls->checkClass(throwOnError);
}

bool omIsTESKClass(const char* name, bool reportErrors)
{
    if (!name || !*name)
        return false;
    try {
        return static_cast<bool>(tesk::COSClassI::igetClassInterface(tesk::COSNameID(name), true));
    } catch (const fl::except::IUserException&) {
        if (reportErrors)
            throw;
        return false;
    }
}
