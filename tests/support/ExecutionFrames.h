// Running test code as if the environment's functions had called it, so the dispatcher's
// execution stack shows that many frames around it.
#pragma once

#include <functional>

namespace testsupport {

/// Runs the body inside `depth` nested calls of user functions of the environment's language.
void inFrames(int depth, const std::function<void()>& body);
/// Runs the body as the method of that name defined by the file (none for an empty path).
void inMethodOfFile(const char* name, const char* filePath, const std::function<void()>& body);
/// Runs the body inside a call of a method dispatched for the type index, as the code of a
/// method of that class runs: the caller is the class.
void inMethodOfType(int typeIndex, const std::function<void()>& body);

} // namespace testsupport
