// CountingListeners: listeners for a benchmark run that only count what they are told.
#pragma once

#include <vector>

#include <benchmark/benchmark.h>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSListener.h>
#include <tesk/COSNameID.h>

namespace tesk::bench {

/// As many listeners as asked to one source's event, attached in the object's
/// table for the life of the scope; `heard` counts their runs.
class CountingListeners {
public:
    CountingListeners(
        long count, const COSInterfacePtr& object, const COSInterfacePtr& source, const COSNameID& event)
        : count_(count)
    {
        for (long i = 0; i < count; ++i) {
            listeners_.push_back(COSListener::createListener(new CountingOp(heard)));
            listeners_.back()->attach(object, source, event);
        }
    }
    ~CountingListeners()
    {
        for (COSListener* listener : listeners_)
            listener->destroy();
    }
    CountingListeners(const CountingListeners&) = delete;
    CountingListeners& operator=(const CountingListeners&) = delete;

    long heard = 0;

    /// Fails the run unless every listener heard the event once per iteration: a run whose
    /// listeners were not reached measures a different path than its name says.
    void checkHeardEveryIteration(benchmark::State& state) const
    {
        state.counters["heard"] = static_cast<double>(heard);
        if (heard != count_ * static_cast<long>(state.iterations()))
            state.SkipWithError("the listeners did not hear the event once per iteration each");
    }

    /// Fails the run if any listener ran: they listen to an event the run never sends.
    void checkHeardNothing(benchmark::State& state) const
    {
        state.counters["heard"] = static_cast<double>(heard);
        if (heard != 0)
            state.SkipWithError("a listener heard an event it does not listen to");
    }

    /// A listener operation that counts its runs in a counter of the caller's.
    class CountingOp : public COSListenerOp {
    public:
        explicit CountingOp(long& count)
            : count_(count)
        {
        }
        void execute(COSEventData*) override { ++count_; }

    private:
        long& count_;
    };

private:
    long count_;
    std::vector<COSListener*> listeners_;
};

} // namespace tesk::bench
