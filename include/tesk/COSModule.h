// COSModule: a loadable module that a class definition may depend on.
#pragma once

#include <tesk/Export.h>

namespace tesk {

/// A module that must stay loaded while a class that depends on it lives.
/// The class counts a use at its first instance and gives it back at its
/// last; a subclass counts one on the module of a superclass defined
/// elsewhere and gives it back when the subclass goes.
class TESK_API COSModule {
public:
    virtual ~COSModule() = default;
    virtual void incrUseCount() = 0;
    virtual void decrUseCount() = 0;
};

} // namespace tesk
