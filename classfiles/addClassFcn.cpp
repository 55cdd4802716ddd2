#include "classfiles/PathCallbacks.h"

#include <tesk/COSNameID.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

void addClassFcn(ruDir folder)
{
    if (ruGetDirType(folder) != kRuClassDir)
        return;
    // +pkg/+sub/@Name holds pkg.sub.Name.
    const std::string name = translateOutOfMemory([&] {
        std::string dotted = ruGetBaseDirName(folder);
        for (ruDir parent = ruGetParentDir(folder); ruGetDirType(parent) == kRuPackageDir;
             parent = ruGetParentDir(parent))
            dotted.insert(0, std::string(ruGetBaseDirName(parent)) + '.');
        return dotted;
    });
    // A class not loaded yet finds its folders when it is.
    if (name.empty() || !COSClassI::isClassCreated(COSNameID(name.c_str())))
        return;
    COSClassI* const cls = cosiToClass(COSClassI::igetClassInterface(COSNameID(name.c_str()), false));
    MDefinedClassInfo* const record = cls ? omGetMDefinedClassInfo(cls) : nullptr;
    if (!record)
        return;
    MClassLookupEnv& env = record->getLookupEnv();
    if (!env.isPrimaryDir(folder))
        env.raiseClassFolderCount();
    else if (!env.isLMLocked())
        env.resetClassDefFcn();
}

} // namespace tesk
