// MConstructorMI: the description of the constructor of a class file's class.
#pragma once

#include "classfiles/MMethodInfo.h"

namespace tesk {

/// The method named like the class, in a class that is not an enumeration.
class MConstructorMI : public MMethodInfo {
public:
    using MMethodInfo::MMethodInfo;

    /// Always gives one output: the object the function returns or, when it returns none,
    /// the object of the construction in progress.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isStatic() const override { return false; }
    /// A constructor is never abstract, whatever the attribute says (abstractConstructor).
    void setAbstract(bool isAbstract) override;
};

} // namespace tesk
