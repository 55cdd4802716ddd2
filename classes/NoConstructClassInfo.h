// NoConstructClassInfo: the mark of a class definition whose class cannot be
// constructed by its name.
#pragma once

namespace tesk {

/// An empty second base of a class definition: the class is entered with
/// the dispatcher's object systems as not constructible by its simple name.
/// The class object tests for it with a dynamic cast.
class NoConstructClassInfo {
public:
    virtual ~NoConstructClassInfo();
};

} // namespace tesk
