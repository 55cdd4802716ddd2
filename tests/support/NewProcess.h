// Running a check in a process that has done nothing else yet.
#pragma once

#include <functional>

namespace testsupport {

/// Runs the body in a new process of this program that runs the current test alone, for what
/// only the first steps of a process show (start-up, termination): the tests before this one
/// in the same process have moved past them. A failure of the body fails the test.
void inNewProcess(const std::function<void()>& body);

} // namespace testsupport
