#include <tesk/omObjectArray.h>

tesk::COSInterfacePtr omGetTESKClass(const char* name)
{
    if (!name || !*name)
        return nullptr;
    return omGetTESKClass(tesk::COSNameID(name));
}
