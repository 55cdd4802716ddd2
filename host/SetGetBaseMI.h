// SetGetBaseMI: the base of the set and get methods of "krsetget".
#pragma once

#include "host/SetGetMethodInfo.h"

namespace tesk {

class SetGetBaseMI : public SetGetMethodInfo {
public:
    using SetGetMethodInfo::SetGetMethodInfo;
};

} // namespace tesk
