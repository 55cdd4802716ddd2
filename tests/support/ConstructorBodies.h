// Bodies of class-file constructors and methods played by C++: what code of the environment's
// language does through the built-in handlers while its object is built.
#pragma once

#include <dispatcher/LanguageFunction.h>

#include <string>

namespace testsupport {

/// A constructor that runs `before` (when given) with its inputs and gives the object under
/// construction as its output.
mdsim::FunctionBody objectUnderConstructionBody(mdsim::FunctionBody before = {});
/// A constructor that calls the superclass's constructor with its own inputs, explicitly or as
/// the implicit call, and gives the object under construction as its output.
mdsim::FunctionBody superclassCallBody(std::string superclass, bool isExplicit = true);
/// A constructor that runs `before` (when given), then ends the construction with the object
/// under construction and gives what that answers.
mdsim::FunctionBody constructorDoneBody(mdsim::FunctionBody before = {});
/// A method that gives the handle to the method of the base class it overrides.
mdsim::FunctionBody parentHandleBody(std::string method, std::string base);

} // namespace testsupport
