#include <cstdio>

#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/omCallMethod.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "host/OpaqueInterfaceCallbacks.h"

namespace tesk {

namespace {

COSMethodInfo* firstOf(const COSMethodList* methods)
{
    COSIterator it = methods ? methods->getMethods() : COSIterator();
    return it.hasMoreElements() ? cosiToMethod(it.nextElement()) : nullptr;
}

} // namespace

// The text is cut to the buffer's size, its terminator included.
void omGetMethodLocation(const vqArray_tag* methodArray, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return;
    buffer[0] = '\0';
    COSNameID classID;
    const COSNameID name = omGetMethodAndClassIDFromArray(methodArray, classID);
    if (name.isEmpty())
        return;
    COSClassI* cls = COSClassI::igetClass(classID, false);
    COSMethodInfo* method = firstOf(cls ? cls->getAnyMethod(name) : nullptr);
    if (!method) {
        COSPackageI* package = COSPackageI::igetPackage(classID);
        method = firstOf(package ? package->getFunction(name) : nullptr);
    }
    if (!method)
        return;
    if (const char* path = omGetScopedMethodFullPath(method))
        std::snprintf(buffer, size, "%s", path);
    else
        std::snprintf(buffer, size, "%s is a built-in method", method->getName());
}

} // namespace tesk
