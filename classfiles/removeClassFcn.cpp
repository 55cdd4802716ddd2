#include "classfiles/PathCallbacks.h"

#include <optional>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/folderPathText.h"
#include "classfiles/getClassNameFromPath.h"
#include "classfiles/omDestroyClassTree.h"
#include "dispatcher/Mdispatcher.h"
#include "dispatcher/Mobject_system.h"
#include "foundation/COSContextI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

// The classes whose files lie directly in a plain folder.
void removeClassesOfFolder(const ruDir& folder)
{
    // A path the platform will not give names no recorded folder: skipped, never cut.
    const std::optional<std::string> path = folderPathText(folder);
    if (!path)
        return;
    const COSContextI::ClassSet* recorded
        = COSContextI::igetThreadContext()->getClassInDir(COSString(path->c_str()));
    if (!recorded)
        return;
    // A copy: removing a class takes it out of the folder table.
    const COSContextI::ClassSet names = translateOutOfMemory([&] { return *recorded; });
    for (const COSNameID& name : names) {
        if (!COSClassI::isClassCreated(name))
            continue;
        if (!omGetMDefinedClassInfo(COSClassI::igetClass(name, false)))
            continue;
        removeClassOrResetDefinition(COSClassI::igetClassInterface(name, false));
    }
}

} // namespace

void removeClassFcn(ruDir folder)
{
    if (ruGetDirType(folder) != kRuClassDir) {
        removeClassesOfFolder(folder);
        return;
    }
    // A package's class folders go with the package.
    if (ruGetDirType(ruGetParentDir(folder)) == kRuPackageDir)
        return;
    const std::optional<std::string> path = folderPathText(folder);
    if (!path)
        return;
    const COSString name = getClassNameFromPath(path->c_str(), nullptr);
    if (!name.getText() || !*name.getText())
        return;
    const COSNameID classID(name.getText());
    if (!COSClassI::isClassCreated(classID)) {
        // Perhaps a class of the older object system, kept in class folders.
        if (Mobject_system* objectSystem = mdGetObjectSystem())
            objectSystem->eraseOpaqueClass(name.getText());
        return;
    }
    const COSInterfacePtr meta = COSClassI::igetClassInterface(classID, false);
    MDefinedClassInfo* const record = omGetMDefinedClassInfo(cosiToClass(meta));
    if (!record)
        return;
    MClassLookupEnv& env = record->getLookupEnv();
    if (!env.isPrimaryDir(folder)) {
        env.raiseClassFolderCount();
        return;
    }
    env.refreshDir();
    if (env.getDir() == folder)
        removeClassOrResetDefinition(meta);
}

} // namespace tesk
