// MPackageInfo: the definition of a package that comes from package folders.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <rulo/ruDir.h>
#include <tesk/COSPackage.h>
#include <tesk/COSString.h>

class Mlm_DOVRIK_fn;
struct ruDirSearch_tag;

namespace tesk {

class COSPackageI;

/// Keeps a package's "+" folders in search order and loads what they hold:
/// sub-packages, package functions and classes, on demand or all at once.
/// The package object finds it with getMPackageInfo. The members that make
/// or remove class-file descriptions are defined with the class files.
class MPackageInfo : public COSPackageInfo {
public:
    /// A simple name for a sub-package, the full dotted name for a package
    /// at the top of the tree. The folders start sorted, in the current
    /// path generation.
    explicit MPackageInfo(const char* name);
    ~MPackageInfo() override;

    const char* getName() override { return name_.getText(); }
    const char* getDescription() override { return name_.getText(); }
    const char* getDetailedDescription() override { return nullptr; }
    /// Enters the sub-package of that simple name found in the folders.
    void attemptToLoadSubPackage(const char* name) override;
    /// Enters the function of that name found in the folders, unless its
    /// file defines a class.
    void attemptToLoadFunction(const char* name) override;
    void initializePackage(COSPackage* package) override { package_ = package; }
    bool isDestructible() const override { return true; }
    /// In use while a lookup runs, or while a folder of the package is still there.
    bool isLocked() const override;

    /// Enters every sub-package found in the folders; one that exists gets no folder.
    virtual void loadAllPackages();
    /// Loads every class found in the folders; an error of one class is dropped.
    virtual void loadAllClasses();
    /// Enters every package function found in the folders.
    virtual void loadAllFunctions();

    /// Counts the attempt, and appends the folder when it is not listed yet.
    void addFolder(const ruDir& folder);
    /// Puts the folders in search order when the path moved or a folder was
    /// appended since the last time.
    void orderFolders();
    /// Drops the folder with the package functions and classes it defined.
    void removeDir(const ruDir& folder);
    /// Drops the folders reached through that path entry, and only them; what they defined
    /// stays, and the change count does not move.
    void removeFoldersUnder(const ruDir& entry);
    /// The module of the function file of that name in the folders, or null;
    /// folder receives where it was found. A file whose name matches in its
    /// letters exactly wins over one that matches only ignoring case.
    Mlm_DOVRIK_fn* getValidLoadModule(const char* name, ruDir* folder);

    const std::vector<ruDir>& getFolders() const { return folders_; }
    /// Moves with every attempt to add a folder and every removal.
    std::uint64_t getFolderChangeCount() const { return folderChangeCount_; }
    /// The path generation the folders were last ordered in.
    std::uint32_t getPathGeneration() const { return pathGeneration_; }
    bool areFoldersSorted() const { return foldersSorted_; }

    /// The package holding this definition; null until it initialises it.
    COSPackage* getPackage() const { return package_; }

protected:
    COSString name_;
    std::uint32_t pathGeneration_ = 0;
    std::vector<ruDir> folders_;
    bool foldersSorted_ = true;
    std::uint64_t folderChangeCount_ = 0;
    COSPackage* package_ = nullptr;
    bool busy_ = false;

private:
    /// Ends a folder search however the walk over it ends.
    struct SearchDeleter {
        void operator()(ruDirSearch_tag* search) const;
    };
    using SearchPtr = std::unique_ptr<ruDirSearch_tag, SearchDeleter>;

    /// The sub-package's folder definition, made and entered when it has none.
    static MPackageInfo* subPackageDefinition(COSPackageI& package, const char* name);
    /// The names of the folder's function files, cut at their last "."; with classFolders, the
    /// names of its class folders go there.
    std::vector<std::string> namesInFolder(const ruDir& folder, std::vector<std::string>* classFolders) const;
    /// Sorts the folders in the path of the generation, which is stored.
    void sortFoldersFor(std::uint32_t generation);
    /// Makes and enters the package function of a module found in folder.
    void addPackageFunction(const char* name, Mlm_DOVRIK_fn* module, const ruDir& folder);
};

} // namespace tesk
