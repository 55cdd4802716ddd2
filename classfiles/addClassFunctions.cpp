// The class functions other class folders of a class's name add to it.
#include <memory>
#include <set>
#include <vector>

#include <tesk/COSClass.h>

#include "classfiles/ClassFolderFiles.h"
#include "classfiles/FunDirCollector.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MFunctionInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/OutOfMemory.h"

namespace tesk {

void MDefinedClassInfo::addOtherClassFolderFunctions(COSClass* cls, std::set<COSNameID>& definedNames)
{
    FunDirCollector collector(lookupEnv_);
    MClassLookupEnv::traverseFunctionDirectories(cls->getClassID().getText(), &collector);
    addClassFunctions(collector.getFolders(), definedNames);
}

void MDefinedClassInfo::addClassFunctions(
    const std::vector<ruDir>& folders, std::set<COSNameID>& definedNames)
{
    const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    COSClass* const cls = classObject_;
    if (!dispatcher || !cls)
        return;
    for (const ruDir& folder : folders) {
        const DirSearchPtr search(ruCreateDirSearch(folder, nullptr, dispatcher->get_extensions(), true));
        const char* file = nullptr;
        while (ruFindNextFile(search.get(), &file)) {
            const COSNameID name = functionFileName(file);
            if (name.isEmpty() || definedNames.count(name) != 0)
                continue;
            // "delete" and the class's own name are plain class functions here.
            auto function = std::make_unique<MFunctionInfo>(COSString(name), name.getText(), this);
            function->setVariableAnySignature();
            cls->addMethod(function.release());
            translateOutOfMemory([&] { definedNames.insert(name); });
        }
    }
}

} // namespace tesk
