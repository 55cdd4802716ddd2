// MMethodInfo: the description of a method written in the environment's language.
#pragma once

#include <tesk/COSMethodInfo.h>

namespace tesk {

/// Class files describe their methods with subclasses of this one; methods of
/// this kind receive their arguments as the arrays passed and run under the
/// dispatcher (omIsMMethodInfo).
class MMethodInfo : public COSMethodInfo {
public:
    MMethodInfo()
        : COSMethodInfo(kLanguageDefinedKind)
    {
    }
    ~MMethodInfo() override = default;
};

} // namespace tesk
