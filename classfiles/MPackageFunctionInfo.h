// MPackageFunctionInfo: a package function found in one of its package's folders.
#pragma once

#include <cstdint>

#include <rulo/ruDir.h>
#include <tesk/COSNameID.h>

#include "classfiles/MScopedMethodInfo.h"

namespace tesk {

class MPackageInfo;

/// Takes any inputs and gives any outputs. Looked up again in the package's folders when the
/// path moved, the package's folders changed, or its file was unloaded. The package definition
/// outlives it.
class MPackageFunctionInfo : public MScopedMethodInfo {
public:
    /// The function of name found in module, in folder, as the definition's folders stood at
    /// folderChangeCount.
    MPackageFunctionInfo(const char* name, Mlm_DOVRIK_fn* module, MPackageInfo* definition,
        std::uint64_t folderChangeCount, const ruDir& folder);
    /// Drops the dispatcher's cached entry for the function.
    ~MPackageFunctionInfo() override;

    void init() override;
    /// Package functions belong to no class.
    const char* getClassName() const override { return nullptr; }
    /// The package's name: a call that finds no function raises undefinedMethod with it.
    const char* getUndefinedOwnerName() const override;

    /// Lets the dispatcher forget what it cached for "package.name".
    void clearDispatcherCache();

    MPackageInfo* getPackageInfo() const { return definition_; }
    /// The folder of the function's file when it was last looked up.
    const ruDir& getFolder() const { return folder_; }
    std::uint64_t getFolderChangeCount() const { return folderChangeCount_; }

private:
    MPackageInfo* definition_;
    // Kept from the start: the package's name is asked for as the function goes away, when its
    // definition may already be gone.
    COSNameID packageID_;
    std::uint64_t folderChangeCount_;
    ruDir folder_;
};

} // namespace tesk
