// LanguageDefinedMethod: a method description that passes for one written in the environment's
// language, for tests of the calling road.
#pragma once

#include <tesk/COSMethodInfo.h>

namespace tesk::sim {

/// Methods of this kind receive their arguments as the arrays passed and run under the
/// dispatcher (omIsMMethodInfo).
class LanguageDefinedMethod : public COSMethodInfo {
public:
    LanguageDefinedMethod()
        : COSMethodInfo(kLanguageDefinedKind)
    {
    }
    ~LanguageDefinedMethod() override = default;
};

} // namespace tesk::sim
