// MConstructorMI: the description of the constructor of a class file's class.
#pragma once

#include "classfiles/MMethodInfo.h"

namespace tesk {

/// The method named like the class, in a class that is not an enumeration.
class MConstructorMI : public MMethodInfo {
public:
    using MMethodInfo::MMethodInfo;
};

} // namespace tesk
