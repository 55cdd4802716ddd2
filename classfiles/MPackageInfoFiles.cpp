// The members of MPackageInfo that make or remove class-file descriptions.
#include "foundation/MPackageInfo.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <dispatcher/LanguageModule.h>
#include <tesk/COSClient.h>
#include <tesk/COSInterface.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/omObjectArray.h>

#include "classfiles/MPackageFunctionInfo.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

void MPackageInfo::addPackageFunction(const char* name, Mlm_DOVRIK_fn* module, const ruDir& folder)
{
    if (!package_)
        return;
    auto function = std::make_unique<MPackageFunctionInfo>(name, module, this, folderChangeCount_, folder);
    package_->addFunction(function.get());
    function.release();
}

void MPackageInfo::attemptToLoadFunction(const char* name)
{
    ruDir folder;
    Mlm_DOVRIK_fn* const module = getValidLoadModule(name, &folder);
    // A class file's own function constructs the class: it is no package function.
    if (!module || omIsFileClassdef(module->get_file_path()))
        return;
    addPackageFunction(name, module, folder);
}

void MPackageInfo::loadAllFunctions() { }

void MPackageInfo::removeDir(const ruDir& folder)
{
    if (auto* package = dynamic_cast<COSPackageI*>(package_)) {
        // Collected first: removing a function changes the list being walked.
        std::vector<std::pair<COSInterfacePtr, MPackageFunctionInfo*>> functions;
        for (COSIterator it = package->getFunctions(); it.hasMoreElements();) {
            COSInterfacePtr object = it.nextElement();
            auto* function = dynamic_cast<MPackageFunctionInfo*>(cosiToMethod(object));
            if (function && function->getFolder() == folder)
                functions.emplace_back(std::move(object), function);
        }
        for (auto& [object, function] : functions) {
            package->removeFunction(function);
            object->destroy(COSGetPublicClient());
        }
    }
    ++folderChangeCount_;
    folders_.erase(std::remove(folders_.begin(), folders_.end(), folder), folders_.end());
}

} // namespace tesk
