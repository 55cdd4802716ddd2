#include <tesk/COSClass.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omObjectArrayI.h"
#include "foundation/MethodData.h"
#include "foundation/SchemaClassIDs.h"

namespace {

// The first public definition of the name, when it is not static.
bool hasPublicInstanceMethod(tesk::COSClassI* cls, const char* name)
{
    const tesk::COSMethodListI& definitions = cls->getMethodData(tesk::COSNameID(name)).publicDefinitions;
    tesk::COSMethodInfo* first = definitions.size() ? tesk::cosiToMethod(definitions.at(0)) : nullptr;
    return first && !first->isStatic();
}

} // namespace

bool omDoesClassImplementEq(const vqArray_tag* array, bool anySize, bool* definesSize)
{
    if (definesSize)
        *definesSize = false;
    if (!teskIsTESK(array) || tesk::isMetaDataArray(array))
        return false;
    tesk::COSClassI* cls = omGetHomogeneousClass(array, false);
    tesk::COSClass* named = cls ? tesk::COSClass::getClass(cls->getClassID()) : nullptr;
    if (!named)
        return false;
    cls = tesk::COSClassI::from(named);
    if (!hasPublicInstanceMethod(cls, "eq"))
        return false;
    if (anySize)
        return true;
    // A class with its own size decides what "scalar" is for its objects.
    const bool size = hasPublicInstanceMethod(cls, "size");
    if (definesSize)
        *definesSize = size;
    return size || vqGetNumberOfElements(array) == 1;
}
