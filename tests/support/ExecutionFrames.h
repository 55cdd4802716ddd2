// Running test code as if the environment's functions had called it, so the dispatcher's
// execution stack shows that many frames around it.
#pragma once

#include <functional>

namespace testsupport {

/// Runs the body inside `depth` nested calls of user functions of the environment's language.
void inFrames(int depth, const std::function<void()>& body);

} // namespace testsupport
