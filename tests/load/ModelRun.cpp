/*
 * Runs one seeded sequence of operations on the model and on the real class system side by side,
 * and stops at the first difference. The generator chooses each operation from the model's state,
 * and the local step() applies it to both, compares the logs and at intervals the states. After
 * the random part the same step() takes everything down. On a mismatch fail() fills the report,
 * and the run returns with passed still false.
 */
#include "tests/load/ModelRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <exception>
#include <sstream>
#include <vector>

#include "objects/COSInterfaceI.h"
#include "tests/load/Generator.h"
#include "tests/load/Harness.h"
#include "tests/load/Model.h"

namespace tesk::loadtest {

namespace {

// "?" at the end of a predicted line leaves the rest open.
bool matches(const Log& expected, const Log& actual)
{
    if (expected.size() != actual.size())
        return false;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const std::string& e = expected[i];
        // An expected "get =?" accepts "get =2" but not "get noprop", since everything before the
        // mark must agree.
        if (!e.empty() && e.back() == '?') {
            if (actual[i].compare(0, e.size() - 1, e, 0, e.size() - 1) != 0)
                return false;
        } else if (e != actual[i]) {
            return false;
        }
    }
    return true;
}

std::string joined(const Log& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : " | ") + line;
    return "[" + text + "]";
}

// States are compared at operations 0, 8, 16 and so on.
constexpr long kStateCheckInterval = 8;
constexpr std::size_t kRecentShown = 12;

} // namespace

RunResult runModel(std::uint64_t seed, long operations, long skipRun)
{
    static int runCount = 0;
    // The count gives each run in the process its own class names.
    const std::string prefix = "Load" + std::to_string(++runCount) + "Class";
    // Objects that exist before the run are subtracted, so only its own can fail the check at the
    // end.
    const std::int32_t liveBefore = COSInterfaceI::getLiveObjectCount();

    // TESK_MODEL_TRACE prints every step, for reading a replayed case.
    const bool trace = std::getenv("TESK_MODEL_TRACE") != nullptr;
    RunResult result;
    std::deque<std::string> recent;
    long index = 0;
    // Stores the report in the shared result and returns a copy. Inside step() only the stored
    // report matters.
    auto fail = [&](const std::string& what) {
        std::ostringstream out;
        out << "seed " << seed << ": operation " << index << " of " << operations << " failed: " << what
            << "\n  operations before it:";
        for (const std::string& line : recent)
            out << "\n    " << line;
        // A failure at operation 37 needs 38 operations to come back. One in the closing steps has
        // an index past the random part, so the number is capped at operations, and the replay
        // reaches it by closing down again.
        out << "\n  replay: TESK_MODEL_SEED=" << seed << " TESK_MODEL_OPS=" << std::min(index + 1, operations)
            << " test_load --gtest_filter=RandomModel.Replay";
        result.report = out.str();
        return result;
    };
    {
        // The inner block ends the harness's life before live objects are counted; references it
        // still held would otherwise show up as leftovers.
        Model model;
        Harness harness(prefix, skipRun);
        bool checkState = true;
        auto step = [&](const Operation& op) -> bool {
            const Log expected = model.apply(op);
            Log actual;
            try {
                actual = harness.apply(op);
            } catch (...) {
                // An escaping exception becomes a log line, so it is reported with the seed and
                // the recent operations.
                actual = { "raised out of the operation" };
            }
            const std::string described = "#" + std::to_string(index) + " " + describe(op);
            if (!matches(expected, actual)) {
                fail(described + "\n  model:  " + joined(expected) + "\n  system: " + joined(actual));
                return false;
            }
            // When the check is off both lists stay empty and compare equal. States are compared
            // exactly, with no open "?" endings.
            const std::vector<std::string> expectedState
                = checkState ? model.state() : std::vector<std::string>();
            const std::vector<std::string> actualState
                = checkState ? harness.state() : std::vector<std::string>();
            if (expectedState != actualState) {
                fail(described + "\n  model state:  " + joined(expectedState)
                    + "\n  system state: " + joined(actualState));
                return false;
            }
            if (trace)
                std::printf("%s -> %s, live %d\n", described.c_str(), joined(actual).c_str(),
                    COSInterfaceI::getLiveObjectCount() - liveBefore);
            // Added only after the step passed, so the report's list holds the operations before
            // the failing one.
            recent.push_back(described);
            if (recent.size() > kRecentShown)
                recent.pop_front();
            ++index;
            return true;
        };

        Generator generator(seed);
        while (index < operations) {
            // Every value is read back now and then, and by every step of the end: reading them
            // all after each step would cost most of the run.
            checkState = index % kStateCheckInterval == 0;
            // The model has already taken the previous step, so the generator sees its current
            // state.
            if (!step(generator.next(model)))
                return result;
        }
        checkState = true;

        // The end of the run through the same checks: the last references go with listeners
        // still there to hear the destructions, then the listeners, then the classes.
        Operation last;
        last.kind = OpKind::kDrop;
        for (last.variable = 0; last.variable < kVariables; ++last.variable)
            if (!step(last))
                return result;
        last.kind = OpKind::kDestroyListener;
        for (int id : model.listenerIDs())
            if (last.listener = id; !step(last))
                return result;
        // Comes after the drops, because a class with undestroyed instances would be kept.
        last.kind = OpKind::kRemoveClass;
        for (last.slot = 0; last.slot < kClassSlots; ++last.slot)
            if (!step(last))
                return result;
        // Checks the model's own counting: with every variable empty, no object may have a
        // reference left.
        if (model.heldObjects() != 0)
            return fail("the model still holds objects at the end");
        // Read while the harness exists. If a step fails, the result keeps 0.
        result.listenerRuns = harness.listenerRuns();
    }
    const std::int32_t liveAfter = COSInterfaceI::getLiveObjectCount();
    if (liveAfter != liveBefore)
        return fail("objects alive after the run: " + std::to_string(liveAfter - liveBefore)
            + " more than before it");
    result.passed = true;
    return result;
}

} // namespace tesk::loadtest
