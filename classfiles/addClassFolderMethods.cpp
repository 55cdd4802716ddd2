// The methods a class folder adds to the class of its class file: the function files beside the
// class file and those of the folder's private folder.
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include <tesk/COSClass.h>

#include "classfiles/ClassFolderFiles.h"
#include "classfiles/MConstructorMI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MDestructorMI.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/OutOfMemory.h"
#include "rulo/ruDirSearch.h"

namespace tesk {

namespace {

constexpr const char kPrivatePrefix[] = "private/";

} // namespace

void MDefinedClassInfo::addClassFolderMethods(COSClass* cls, std::set<COSNameID>& definedNames)
{
    const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    Mlm_DOVRIK_fn* const module = lookupEnv_.getLoadModule();
    if (!dispatcher || !module)
        return;
    const ruDir folder = classFileFolder(module);
    if (ruGetDirType(folder) == kRuNoDir)
        return;
    // Both searches see the folders as they are before any method is made.
    const char* const* extensions = dispatcher->get_extensions();
    const DirSearchPtr own(ruCreateDirSearch(folder, nullptr, extensions, true));
    const DirSearchPtr privateOwn(ruCreatePrivateSearchIterator(folder, extensions, true));

    const COSNameID className(cls->getName());
    const auto addFiles = [&](ruDirSearch_tag* search, bool isPrivate) {
        const char* file = nullptr;
        while (ruFindNextFile(search, &file)) {
            const COSNameID name = functionFileName(file);
            if (name.isEmpty() || definedNames.count(name) != 0)
                continue;
            const std::string functionName = translateOutOfMemory(
                [&] { return (isPrivate ? kPrivatePrefix : "") + std::string(name.getText()); });
            std::unique_ptr<MMethodInfo> method;
            if (name == getDeleteName() && isHandleClass())
                method = std::make_unique<MDestructorMI>(
                    COSString(name), functionName.c_str(), this, true, cls->getClassID());
            else if (name == className)
                method = std::make_unique<MConstructorMI>(COSString(name), functionName.c_str(), this, true);
            else
                method = std::make_unique<MMethodInfo>(COSString(name), functionName.c_str(), this, true);
            method->setVariableAnySignature();
            MMethodInfo* const added = method.get();
            // The class object takes the description over, also when adding it fails.
            cls->addMethod(method.release());
            translateOutOfMemory([&] { definedNames.insert(name); });
            if (isPrivate) {
                added->setMemberAccess(kPrivateAccess);
                added->init();
            }
        }
    };
    addFiles(own.get(), false);
    addFiles(privateOwn.get(), true);
}

} // namespace tesk
