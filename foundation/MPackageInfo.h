// MPackageInfo: the definition of a package that comes from package folders.
#pragma once

#include <tesk/COSPackage.h>
#include <tesk/COSString.h>

namespace tesk {

/// The base of the definitions made from a package's folders on the search
/// path. Finding and keeping the folders is the class-file side's: this base
/// holds none, so it loads nothing and holds its package in use by nothing
/// of its own. The package object finds it with getMPackageInfo.
class MPackageInfo : public COSPackageInfo {
public:
    /// A simple name for a sub-package, the full dotted name for a package
    /// at the top of the tree.
    explicit MPackageInfo(const char* name);
    ~MPackageInfo() override;

    const char* getName() override { return name_.getText(); }
    const char* getDescription() override { return name_.getText(); }
    const char* getDetailedDescription() override { return nullptr; }
    /// Enters the sub-package of that simple name found in the folders.
    void attemptToLoadSubPackage(const char* name) override;
    /// Enters the function of that name found in the folders.
    void attemptToLoadFunction(const char* name) override;
    void initializePackage(COSPackage* package) override { package_ = package; }
    bool isDestructible() const override { return true; }
    /// In use while a folder of the package is still there.
    bool isLocked() const override;

    /// Enters every sub-package found in the folders.
    virtual void loadAllPackages();
    /// Enters every class found in the folders.
    virtual void loadAllClasses();
    /// Enters every package function found in the folders.
    virtual void loadAllFunctions();

    /// The package holding this definition; null until it initialises it.
    COSPackage* getPackage() const { return package_; }

protected:
    COSString name_;
    COSPackage* package_ = nullptr;
};

} // namespace tesk
