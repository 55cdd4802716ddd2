#include "foundation/MPackageInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include <dispatcher/Mdispatcher.h>
#include <dispatcher/mdGetFcn.h>
#include <rulo/ruDirSearch.h>
#include <rulo/ruPathName.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/omObjectArray.h>
#include <vq/vqContext.h>

#include "foundation/COSPackageI.h"
#include "foundation/FolderNameBuffer.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "foundation/dirComparator.h"

namespace tesk {

namespace {

ruPath dispatcherPath()
{
    const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    return dispatcher ? dispatcher->get_path() : ruPath();
}

} // namespace

void MPackageInfo::SearchDeleter::operator()(ruDirSearch_tag* search) const
{
    ruDestroySearch(search);
}

MPackageInfo::MPackageInfo(const char* name)
    : name_(name)
    , pathGeneration_(getDispatcherPathGeneration())
{
}

MPackageInfo::~MPackageInfo() = default;

void MPackageInfo::addFolder(const ruDir& folder)
{
    translateOutOfMemory([&] {
        ++folderChangeCount_;
        if (std::find(folders_.begin(), folders_.end(), folder) != folders_.end())
            return;
        folders_.push_back(folder);
        if (folders_.size() > 1)
            foldersSorted_ = false;
    });
}

void MPackageInfo::removeFoldersUnder(const ruDir& entry)
{
    // A folder no longer valid has no path entry and stays, as it would on another path.
    std::erase_if(folders_, [&](const ruDir& folder) { return ruGetPathDir(folder) == entry; });
}

void MPackageInfo::sortFoldersFor(std::uint32_t generation)
{
    pathGeneration_ = generation;
    sortFolders(folders_, dispatcherPath());
    foldersSorted_ = true;
}

void MPackageInfo::orderFolders()
{
    const std::uint32_t generation = getDispatcherPathGeneration();
    if (generation != pathGeneration_ || !foldersSorted_)
        sortFoldersFor(generation);
}

bool MPackageInfo::isLocked() const
{
    return busy_ || std::any_of(folders_.begin(), folders_.end(), [](const ruDir& d) {
        return ruIsDirHandleValid(d);
    });
}

Mlm_DOVRIK_fn* MPackageInfo::getValidLoadModule(const char* name, ruDir* folder)
{
    const bool wasBusy = busy_;
    busy_ = true;
    const ScopeExit restoreBusy([this, wasBusy] { busy_ = wasBusy; });
    return translateOutOfMemory([&]() -> Mlm_DOVRIK_fn* {
        orderFolders();
        const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
        if (folders_.empty() || !dispatcher || !name)
            return nullptr;
        const char* const* const extensions = dispatcher->get_extensions();
        Mfh_DOVRIK_fn* candidate = nullptr;
        for (std::size_t i = 0; i < folders_.size();) {
            // A copy: a re-ordering below moves the list's entries.
            const ruDir current = folders_[i];
            if (!ruIsDirHandleValid(current)) {
                ++i;
                continue;
            }
            Mfh_DOVRIK_fn* const function = mdGetFcn(name, extensions, current);
            if (!ruIsDirHandleValid(current)) {
                // The path changed under the lookup: start again in the new order. A folder that
                // went is skipped from then on, so this ends.
                orderFolders();
                if (folder)
                    *folder = nullptr;
                candidate = nullptr;
                i = 0;
                continue;
            }
            if (function) {
                if (std::strcmp(function->get_complete_name(), name) == 0) {
                    if (folder)
                        *folder = current;
                    return function->get_lm();
                }
                if (!candidate) {
                    candidate = function;
                    if (folder)
                        *folder = current;
                }
            }
            ++i;
        }
        return candidate ? candidate->get_lm() : nullptr;
    });
}

void MPackageInfo::attemptToLoadSubPackage(const char* name)
{
    translateOutOfMemory([&] {
        orderFolders();
        auto* package = dynamic_cast<COSPackageI*>(package_);
        const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
        if (!package || !name || !*name)
            return;
        const FolderNameBuffer folderName('+', name);
        const char* const* const extensions = dispatcher ? dispatcher->get_extensions() : nullptr;
        MPackageInfo* sub = nullptr;
        // A copy: entering the sub-package may reach back into this definition.
        const std::vector<ruDir> folders = folders_;
        for (const ruDir& folder : folders) {
            if (!ruIsDirHandleValid(folder))
                continue;
            const SearchPtr search(
                ruCreateDirSearchIterator(folder, folderName.c_str(), extensions, true, 0));
            ruDir hit;
            if (!ruFindNextDir(search.get(), &hit))
                continue;
            if (!sub)
                sub = subPackageDefinition(*package, name);
            sub->addFolder(hit);
        }
    });
}

MPackageInfo* MPackageInfo::subPackageDefinition(COSPackageI& package, const char* name)
{
    const COSInterfacePtr existing = package.igetRelativePackage(COSNameID(name), false);
    if (COSPackageI* child = cosiToPackage(existing))
        if (MPackageInfo* definition = child->getMPackageInfo())
            return definition;
    auto info = std::make_unique<MPackageInfo>(name);
    MPackageInfo* const definition = info.get();
    package.addRelativePackage(info.release());
    return definition;
}

void MPackageInfo::loadAllPackages()
{
    translateOutOfMemory([&] {
        if (!package_)
            return;
        // A copy: entering a sub-package may reach back into this definition.
        const std::vector<ruDir> folders = folders_;
        for (const ruDir& folder : folders) {
            if (!ruIsDirHandleValid(folder))
                continue;
            for (ruDir sub = ruGetPackageDirs(folder, nullptr); ruGetDirType(sub) != kRuNoDir;
                 sub = ruGetPackageDirs(folder, sub)) {
                const char* const name = ruGetBaseDirName(sub);
                if (!*name || package_->getRelativePackage(COSNameID(name)))
                    continue;
                auto info = std::make_unique<MPackageInfo>(name);
                info->addFolder(sub);
                package_->addRelativePackage(info.release());
            }
        }
    });
}

std::vector<std::string> MPackageInfo::namesInFolder(
    const ruDir& folder, std::vector<std::string>* classFolders) const
{
    std::vector<std::string> names;
    const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    const SearchPtr search(
        ruCreateDirSearch(folder, nullptr, dispatcher ? dispatcher->get_extensions() : nullptr, true));
    const char* file = nullptr;
    while (ruFindNextFile(search.get(), &file)) {
        const char* const base = ruSeparatePathName(file, 0);
        if (!base)
            continue;
        const char* const dot = std::strrchr(base, '.');
        names.emplace_back(base, dot ? static_cast<std::size_t>(dot - base) : std::strlen(base));
    }
    if (classFolders) {
        for (ruDir d = ruGetMethodDirs(folder, nullptr); ruGetDirType(d) != kRuNoDir;
             d = ruGetMethodDirs(folder, d))
            classFolders->emplace_back(ruGetBaseDirName(d));
    }
    return names;
}

void MPackageInfo::loadAllClasses()
{
    translateOutOfMemory([&] {
        const char* const packageText = package_ ? package_->getPackageID().getText() : nullptr;
        const std::string prefix
            = packageText && *packageText ? std::string(packageText) + "." : std::string();
        std::vector<std::string> classNames;
        for (const ruDir& folder : folders_) {
            if (!ruIsDirHandleValid(folder))
                continue;
            std::vector<std::string> classFolders;
            for (const std::string& name : namesInFolder(folder, &classFolders))
                classNames.push_back(prefix + name);
            for (const std::string& name : classFolders)
                classNames.push_back(prefix + name);
        }
        for (const std::string& name : classNames) {
            try {
                // Each class's temporaries go before the next class loads.
                const vq::TemporaryScope temporaries;
                omIsTESKClass(name.c_str(), true);
            } catch (...) {
                // One faulty class file keeps none of the others from loading.
            }
        }
    });
}

} // namespace tesk
