// Harness: the random test's operations run on the real class system, reporting as the model does.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include <tesk/COSInterfacePtr.h>

#include "tests/load/Operation.h"

namespace tesk {
class COSListener;
}

namespace tesk::loadtest {

/// Holds the variables (counted references) and listeners of one run, with classes named after
/// the run's prefix, and writes the same lines the model predicts.
class Harness {
public:
    /// skipRun > 0 plants a fault for the test of the test: that listener run of the whole
    /// sequence does nothing, as if the notification had passed the listener over.
    Harness(std::string classPrefix, long skipRun);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Log apply(const Operation& op);
    /// Read without sending any event.
    std::vector<std::string> state();
    long listenerRuns() const { return runs_; }

    /// Called by the listeners' code.
    void runListener(int id, const ListenerShape& shape);

private:
    std::string className(int slot) const;
    std::string set(COSInterface* object, int property, int value);
    std::string get(COSInterface* object, int property);
    std::string destroy(COSInterface* object);

    std::string prefix_;
    long skipRun_;
    std::array<COSInterfacePtr, kVariables> variables_;
    std::map<int, COSListener*> listeners_;
    Log* log_ = nullptr;
    int runsThisOperation_ = 0;
    long runs_ = 0;
};

} // namespace tesk::loadtest
