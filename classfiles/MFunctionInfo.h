// MFunctionInfo: a class function from another class folder of the class's name.
#pragma once

#include <cstdint>

#include "classfiles/MScopedMethodInfo.h"

namespace tesk {

class MDefinedClassInfo;

/// Found in the class folders of the class's name on the path; looked up again when the path
/// moved, a class folder of the class came or went, or its file was unloaded. The owner record
/// outlives it.
class MFunctionInfo : public MScopedMethodInfo {
public:
    /// The class build gives the class functions it finds this signature.
    using MScopedMethodInfo::setVariableAnySignature;
    MFunctionInfo(COSString name, const char* functionName, MDefinedClassInfo* owner);

    void init() override;
    /// The name text of the owner's class object; null before the class is built.
    const char* getClassName() const override;

    MDefinedClassInfo* getOwner() const { return owner_; }
    std::uint64_t getClassFolderCount() const { return classFolderCount_; }

private:
    MDefinedClassInfo* owner_ = nullptr;
    std::uint64_t classFolderCount_ = 0;
};

} // namespace tesk
