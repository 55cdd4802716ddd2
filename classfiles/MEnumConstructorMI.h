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

    /// Inside the enumeration block (the class still initialising) makes the member being made:
    /// with the flag through the superclasses' constructors, else through the class file's
    /// constructor. Once the members exist, converts one value into members. Always gives one
    /// output.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

    bool getFlag() const { return flag_; }

private:
    bool flag_ = false;
};

} // namespace tesk
