#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"

tesk::COSInterfacePtr omGetTESKClass(const char* name)
{
    if (!name || !*name)
        return nullptr;
    return tesk::COSClassI::igetClassInterface(tesk::COSNameID(name), false);
}
