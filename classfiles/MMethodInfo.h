// MMethodInfo: the description of a method that a class file declares.
#pragma once

#include <cstdint>

#include "classfiles/MScopedMethodInfo.h"

namespace tesk {

class MDefinedClassInfo;

/// A method of a file-defined class: a local function of the class file or a function file of
/// its class folder (external). The owner record outlives it.
class MMethodInfo : public MScopedMethodInfo {
public:
    MMethodInfo(COSString name, const char* functionName, MDefinedClassInfo* owner, bool isExternal);
    ~MMethodInfo() override;

    /// The function is resolved when the method calls come; nothing is looked up yet.
    void init() override { }
    /// The name text of the owner's class object; null before the class is built.
    const char* getClassName() const override;

    MDefinedClassInfo* getOwner() const { return owner_; }
    bool isExternal() const { return isExternal_; }
    std::uint64_t getResetCount() const { return resetCount_; }

protected:
    MDefinedClassInfo* owner_ = nullptr;
    bool isExternal_ = false;
    std::uint64_t resetCount_ = 0;
};

} // namespace tesk
