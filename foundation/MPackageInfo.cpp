#include "foundation/MPackageInfo.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <dispatcher/Mdispatcher.h>
#include <dispatcher/mdGetFcn.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/omObjectArray.h>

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

MPackageInfo::MPackageInfo(const char* name)
    : name_(name)
    , pathGeneration_(getDispatcherPathGeneration())
{
}

MPackageInfo::~MPackageInfo() = default;

void MPackageInfo::addFolder(const ruDir& folder)
{
    ++folderChangeCount_;
    if (std::find(folders_.begin(), folders_.end(), folder) != folders_.end())
        return;
    folders_.push_back(folder);
    if (folders_.size() > 1)
        foldersSorted_ = false;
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
}

// Finding sub-packages needs the search for sub-folders, not there yet.
void MPackageInfo::attemptToLoadSubPackage(const char* /*name*/) { }

void MPackageInfo::loadAllPackages()
{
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
}

void MPackageInfo::loadAllClasses() { }

} // namespace tesk
