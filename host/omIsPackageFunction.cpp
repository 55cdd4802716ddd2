#include <cstring>

#include <tesk/COSMethodList.h>
#include <tesk/omObjectArray.h>

#include "foundation/COSPackageI.h"

bool omIsPackageFunction(const char* name)
{
    if (!name || !*name || omGetTESKClass(name))
        return false;
    if (!std::strchr(name, '.'))
        return false;
    tesk::COSNameID packageID;
    tesk::COSNameID functionID;
    tesk::COSPackageI::getPackageAndTypeIDs(name, packageID, functionID);
    if (packageID.isEmpty() || functionID.isEmpty())
        return false;
    tesk::COSPackageI* package = tesk::COSPackageI::igetPackage(packageID);
    if (!package)
        return false;
    tesk::COSMethodList* functions = package->getFunction(functionID);
    return functions && functions->getMethods().hasMoreElements();
}
