// ModelRun: one seeded run of the random model test, compared step by step.
#pragma once

#include <cstdint>
#include <string>

namespace tesk::loadtest {

struct RunResult {
    bool passed = false;
    /// On failure: the seed, the operation, what the model and the system said, the operations
    /// before it and how to replay the case.
    std::string report;
    long listenerRuns = 0;
};

/// Runs the operations the seed gives, then lets every variable, listener and class go, checking
/// each step's outcome, listener runs and property values against the model, and at the end that
/// no object outlives the run. skipRun > 0 plants a skipped listener run (see Harness).
RunResult runModel(std::uint64_t seed, long operations, long skipRun = 0);

} // namespace tesk::loadtest
