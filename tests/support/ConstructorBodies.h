// Bodies of class-file constructors played by C++: what a constructor of the environment's
// language does through the built-in handlers while its object is built.
#pragma once

#include <dispatcher/LanguageFunction.h>

namespace testsupport {

/// A constructor that runs `before` (when given) with its inputs and gives the object under
/// construction as its output.
mdsim::FunctionBody objectUnderConstructionBody(mdsim::FunctionBody before = {});

} // namespace testsupport
