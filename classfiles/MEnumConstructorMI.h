// MEnumConstructorMI: the description of the constructor of an enumeration class file.
#pragma once

#include "classfiles/MMethodInfo.h"

namespace tesk {

/// The method named like an enumeration class; keeps the flag the file recorded for it.
class MEnumConstructorMI : public MMethodInfo {
public:
    MEnumConstructorMI(
        COSString name, const char* functionName, MDefinedClassInfo* owner, bool isExternal, bool flag)
        : MMethodInfo(std::move(name), functionName, owner, isExternal)
        , flag_(flag)
    {
    }

    bool getFlag() const { return flag_; }

private:
    bool flag_ = false;
};

} // namespace tesk
