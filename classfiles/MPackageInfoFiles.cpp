// The members of MPackageInfo that make or remove class-file descriptions.
#include "foundation/MPackageInfo.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dispatcher/LanguageModule.h>
#include <dispatcher/Mdispatcher.h>
#include <dispatcher/mdGetFcn.h>
#include <tesk/COSClient.h>
#include <tesk/COSInterface.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSMethodList.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MClassLookupEnv.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MPackageFunctionInfo.h"
#include "classfiles/omDestroyClassTree.h"
#include "foundation/COSPackageI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

// Does nothing until a package holds this definition. The description is stamped with the present
// folderChangeCount_, so its first init() can keep the module it was given as long as no folder
// changed since. The unique_ptr owns it until addFunction() has returned, so a throw there still
// frees it.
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
    translateOutOfMemory([&] {
        ruDir folder;
        Mlm_DOVRIK_fn* const module = getValidLoadModule(name, &folder);
        // A class file's own function constructs the class: it is no package function.
        if (!module || omIsFileClassdef(module->get_file_path()))
            return;
        addPackageFunction(name, module, folder);
    });
}

void MPackageInfo::loadAllFunctions()
{
    translateOutOfMemory([&] {
        const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
        if (!package_ || !dispatcher)
            return;
        // Names are gathered before any function is added, because asking the package for a
        // function can itself load and add. Folder order is kept: when two folders hold f, the
        // first one's f enters the package, and the second pair then finds a method and is
        // skipped.
        std::vector<std::pair<std::string, ruDir>> found;
        for (const ruDir& folder : folders_) {
            if (ruIsDirHandleValid(folder))
                for (std::string& name : namesInFolder(folder, nullptr))
                    found.emplace_back(std::move(name), folder);
        }
        for (const auto& [name, folder] : found) {
            // Asking the package first lets every definition enter the name in its own way.
            if (package_->getFunction(COSNameID(name.c_str()))->getMethods().hasMoreElements())
                continue;
            // The search is limited to the folder the name came from, so the module and the folder
            // recorded with it belong together.
            Mfh_DOVRIK_fn* const function = mdGetFcn(name.c_str(), dispatcher->get_extensions(), folder);
            Mlm_DOVRIK_fn* const module = function ? function->get_lm() : nullptr;
            if (module && !omIsFileClassdef(module->get_file_path()))
                addPackageFunction(name.c_str(), module, folder);
        }
    });
}

// Takes out what came from the folder before the folder itself leaves the list. Functions are
// matched by the folder of their last lookup, classes by the current folder of their lookup
// environment.
void MPackageInfo::removeDir(const ruDir& folder)
{
    translateOutOfMemory([&] {
        if (auto* package = dynamic_cast<COSPackageI*>(package_)) {
            // Collected first: removing a function or class changes the list being walked.
            std::vector<std::pair<COSInterfacePtr, MPackageFunctionInfo*>> functions;
            for (COSIterator it = package->getFunctions(); it.hasMoreElements();) {
                COSInterfacePtr object = it.nextElement();
                auto* function = dynamic_cast<MPackageFunctionInfo*>(cosiToMethod(object));
                if (function && function->getFolder() == folder)
                    functions.emplace_back(std::move(object), function);
            }
            for (auto& [object, function] : functions) {
                package->removeFunction(function);
                // Destroyed only after the package has let go of it, so the package's list does
                // not hold a destroyed object. The collected COSInterfacePtr keeps the object at
                // hand between the two steps.
                object->destroy(COSGetPublicClient());
            }
            std::vector<COSNameID> classes;
            for (COSIterator it = package->getClasses(); it.hasMoreElements();) {
                COSClassI* const cls = cosiToClass(it.nextElement());
                const MDefinedClassInfo* const record = cls ? omGetMDefinedClassInfo(cls) : nullptr;
                if (record && record->getLookupEnv().currentDir() == folder)
                    classes.push_back(cls->getClassID());
            }
            // Class IDs were collected rather than pointers, so each class is looked up afresh
            // when its turn comes, after the ones before it were removed or reset.
            for (const COSNameID& name : classes)
                removeClassOrResetDefinition(COSClassI::igetClassInterface(name, false));
        }
        // The new count makes the remaining package functions search again: one stamped 4 sees 5
        // in its init() and asks for a valid module instead of reusing its own. This happens even
        // when there was no package to clean up.
        ++folderChangeCount_;
        folders_.erase(std::remove(folders_.begin(), folders_.end(), folder), folders_.end());
    });
}

} // namespace tesk
