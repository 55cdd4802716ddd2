// MMethodInfo: the description of a method that a class file declares.
#pragma once

#include <cstdint>

#include "classfiles/MScopedMethodInfo.h"

namespace tesk {

class COSClass;
class MDefinedClassInfo;

/// A method of a file-defined class: a local function of the class file or a function file of
/// its class folder (external). The owner record outlives it.
class MMethodInfo : public MScopedMethodInfo {
public:
    /// The class build gives the methods it finds only as files this signature.
    using MScopedMethodInfo::setVariableAnySignature;
    MMethodInfo(COSString name, const char* functionName, MDefinedClassInfo* owner, bool isExternal);
    ~MMethodInfo() override;

    /// Looks the function up again only when the path moved, the class file's function was
    /// reset or (external) its file was unloaded.
    void init() override;
    /// The name text of the owner's class object; null before the class is built.
    const char* getClassName() const override;
    /// Without a function of its own, the class file's path.
    const char* getFullPath() override;
    /// A method whose body is in the class file cannot be abstract (abstractWithBody).
    void setAbstract(bool isAbstract) override;
    /// The class object of the owner record; null before the class is built.
    COSClass* getClass() const;

    MDefinedClassInfo* getOwner() const { return owner_; }
    bool isExternal() const { return isExternal_; }
    std::uint64_t getResetCount() const { return resetCount_; }

protected:
    MDefinedClassInfo* owner_ = nullptr;
    bool isExternal_ = false;
    std::uint64_t resetCount_ = 0;
};

} // namespace tesk
