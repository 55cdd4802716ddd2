// Runs a piece of a test in a forked copy of the process, so that one test can try a
// process-wide start-up, or a crash-prone failure path, from scratch as often as it needs.
#pragma once

#include <functional>
#include <vector>

namespace tesk::sim {

// The body's return value as the child's exit code; 91 when it raised, -1 when the child did
// not exit normally (a crash or an abort).
int runInChild(const std::function<int()>& body);

// Runs body(first) .. body(first + count - 1), each in a child of its own, all at once; the
// exit codes in the order of the arguments.
std::vector<int> runInChildren(long first, long count, const std::function<int(long)>& body);

} // namespace tesk::sim
