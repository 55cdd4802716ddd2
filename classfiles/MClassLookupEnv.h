// MClassLookupEnv: where a file-defined class's definition comes from and when to look again.
#pragma once

#include <cstdint>
#include <string>

#include <tesk/COSString.h>

#include "rulo/ruDir.h"

class Mfh_DOVRIK_fn;
class Mlm_DOVRIK_fn;
struct ruTimeStamp_tag;

namespace tesk {

class ClassDirInspector;
class MDefinedClassInfo;

/// Remembers the class file's dispatcher function and load module, and asks
/// the dispatcher again only when the search path moved or the answer was
/// dropped. A plain member of its class description.
class MClassLookupEnv {
public:
    /// Fills the record for the class file at path (none without a
    /// dispatcher); owner is the description that holds it.
    MClassLookupEnv(MDefinedClassInfo* owner, const char* path);
    ~MClassLookupEnv();
    MClassLookupEnv(const MClassLookupEnv&) = delete;
    MClassLookupEnv& operator=(const MClassLookupEnv&) = delete;

    /// Once, while the class object is built: the class's type index, the file's folder and
    /// time stamp, and its place in the folder table.
    void init2(const char* className);
    /// The current class-definition function, or null when the class file is
    /// no longer found.
    Mfh_DOVRIK_fn* getClassDefFcn();
    /// Drops the function; the file must be examined before the class is used.
    void detachClassDefFcn();
    /// Drops the function and tells its users to resolve again.
    void resetClassDefFcn();
    /// The load module is held or being loaded.
    bool isLMLocked() const;
    /// The folder holds a file named like the class.
    bool isPrimaryDir(const ruDir& folder) const;
    /// The function a method is bound to under that name: a local function of the class file,
    /// or (external) a function file beside it ("private/" names: in its private folder); null
    /// for none and while the class file is not found.
    Mfh_DOVRIK_fn* getMethodFromNameAndContext(const char* name, bool external);
    /// The first function of that name in the class's folders, or null; its type index is
    /// reset unless kept.
    static Mfh_DOVRIK_fn* getClassFunction(
        const char* functionName, const char* className, bool keepTypeIndex);
    /// Offers each class folder of the class on the path to the inspector, in path order,
    /// until it asks to stop.
    static void traverseFunctionDirectories(const char* className, ClassDirInspector* inspector);
    /// Tears the record down with its description.
    void cleanup();
    /// Lets go of the load module, unloading it when nothing else uses it.
    void unloadLM();

    const ruDir& getDir() const { return dir; }
    /// The class file's folder: as recorded, or, when that folder is gone, as the load module
    /// finds it now.
    ruDir currentDir() const;
    /// Records currentDir().
    void refreshDir() { dir = currentDir(); }
    ruTimeStamp_tag* getTimeStamp() const { return timeStamp; }
    Mlm_DOVRIK_fn* getDefiningLoadModule() const { return definingLoadModule; }
    std::uint32_t getDefiningGeneration() const { return definingGeneration; }
    MDefinedClassInfo* getOwner() const { return owner; }
    std::uint64_t getResetCount() const { return resetCount; }
    std::uint64_t getClassFolderCount() const { return classFolderCount; }
    void raiseClassFolderCount() { ++classFolderCount; }
    Mlm_DOVRIK_fn* getLoadModule() const { return loadModule; }
    std::uint32_t getLookupGeneration() const { return lookupGeneration; }
    bool isCheckPending() const { return checkPending; }
    /// The class-definition function as last found, without looking again.
    bool hasClassDefFcn() const { return classDefFcn != nullptr; }
    void setCheckPending(bool pending) { checkPending = pending; }

private:
    // The name the class is looked up and typed by.
    COSString className() const;
    // Gives the function the class's type index and the class-definition mark.
    static void markClassDefFcn(Mfh_DOVRIK_fn* function, const char* name);
    // The folder text the context's folder table keys a module's class under; "" without a file.
    static std::string folderPathOf(const Mlm_DOVRIK_fn* module);

    ruDir dir;
    ruTimeStamp_tag* timeStamp = nullptr;
    Mlm_DOVRIK_fn* definingLoadModule = nullptr;
    std::uint32_t definingGeneration = 0;
    MDefinedClassInfo* owner = nullptr;
    std::uint64_t resetCount = 0;
    std::uint64_t classFolderCount = 0;
    Mfh_DOVRIK_fn* classDefFcn = nullptr;
    Mlm_DOVRIK_fn* loadModule = nullptr;
    std::uint32_t lookupGeneration = 0;
    bool checkPending = false;
};

} // namespace tesk
