// Runs a piece of a test in a forked copy of the process, so that one test can try a
// process-wide start-up, or a crash-prone failure path, from scratch as often as it needs.
#pragma once

#include <functional>
#include <vector>

namespace tesk::sim {

// What a child reported through its pipe. The child runs the leak checker itself once the
// body has returned, so that a failure road that loses memory is seen, and hands both results
// to the parent: its exit status, which a memory checker may change, is not read.
struct ChildOutcome {
    static constexpr int kNoReport = -1; // the child died before it reported: a crash or an abort
    static constexpr int kRaised = 91; // the body let an error out

    int code = kNoReport; // the body's return value
    bool leaked = false; // the leak checker found blocks nothing points to (sanitizer builds)

    bool operator==(const ChildOutcome&) const = default;
};

ChildOutcome runInChild(const std::function<int()>& body);

// Runs body(first) .. body(first + count - 1), each in a child of its own, all at once; the
// outcomes in the order of the arguments.
std::vector<ChildOutcome> runInChildren(long first, long count, const std::function<int(long)>& body);

// Whether children check for leaks: only a build with the leak checker can.
bool childrenCheckLeaks();

} // namespace tesk::sim
