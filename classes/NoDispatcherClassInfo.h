// NoDispatcherClassInfo: the mark of a class definition whose class stays out
// of the dispatcher's object systems.
#pragma once

namespace tesk {

/// An empty second base of a class definition (the built-in types modelled as
/// classes): the class is never registered with the dispatcher's object
/// systems. The dispatcher registration tests for it with a dynamic cast.
class NoDispatcherClassInfo {
public:
    virtual ~NoDispatcherClassInfo();
};

} // namespace tesk
