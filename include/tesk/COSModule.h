// COSModule: a loadable module that a class definition may depend on.
#pragma once

#include <tesk/Export.h>

namespace tesk {

/// A module that must stay loaded while a class that depends on it lives.
/// A subclass takes a hold on the module of a superclass defined elsewhere
/// and gives it back when the subclass goes.
class TESK_API COSModule {
public:
    virtual ~COSModule() = default;
    virtual void hold() = 0;
    virtual void release() = 0;
};

} // namespace tesk
