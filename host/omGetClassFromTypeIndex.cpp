#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"

tesk::COSClassI* omGetClassFromTypeIndex(int typeIndex)
{
    // The indices below the first class index are the environment's built-in types.
    static constexpr int kFirstClassTypeIndex = 19;
    if (typeIndex < kFirstClassTypeIndex)
        return nullptr;
    Mobject_system* os = mdGetObjectSystem();
    const char* name = os ? os->getTypeName(typeIndex) : nullptr;
    if (!name)
        return nullptr;
    tesk::COSClass* found = tesk::COSClass::getClass(tesk::COSNameID(name));
    tesk::COSClassI* cls = found ? tesk::COSClassI::from(found) : nullptr;
    // A class of that name that the object system knows under another index is not it.
    if (!cls || cls->getDispatcherInfo().getTypeIdx(os) != typeIndex)
        return nullptr;
    return cls;
}
