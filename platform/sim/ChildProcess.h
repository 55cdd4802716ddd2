// Runs a piece of a test in a forked copy of the process, so that one test can try a
// process-wide start-up, or a crash-prone failure path, from scratch as often as it needs.
#pragma once

#include <functional>

namespace tesk::sim {

// The body's return value as the child's exit code; 91 when it raised, -1 when the child did
// not exit normally (a crash or an abort).
int runInChild(const std::function<int()>& body);

}  // namespace tesk::sim
