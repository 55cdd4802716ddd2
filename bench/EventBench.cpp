// Events: one object sending one event to 0, 1, 10 or 100 listeners, and listeners added and
// removed again.
#include <benchmark/benchmark.h>

#include <tesk/COSInterface.h>
#include <tesk/COSListener.h>
#include <tesk/COSNameID.h>

#include "bench/BenchClasses.h"
#include "bench/CountingListeners.h"
#include "classes/COSClassI.h"

namespace {

using namespace tesk;
using namespace tesk::bench;

const char kPing[] = "Ping";

/// Mirrors: a signal emitted to N lambdas (Qt) or N handlers (GObject). With none it must cost
/// next to nothing.
void BM_Notify(benchmark::State& state)
{
    COSInterfacePtr object = handleClass({})->createInstance();
    const COSNameID event(kPing);
    CountingListeners listeners(state.range(0), object, object, event);
    for (auto _ : state)
        object->send(nullptr, event, nullptr);
    listeners.checkHeardEveryIteration(state);
    object->destroy(caller());
}
BENCHMARK(BM_Notify)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->ArgName("listeners");

/// Mirrors: QObject::connect of a lambda and disconnect, g_signal_connect and
/// g_signal_handler_disconnect. Each iteration makes the listener, attaches it and destroys it.
void BM_ListenerAddRemove(benchmark::State& state)
{
    COSInterfacePtr object = handleClass({})->createInstance();
    const COSNameID event(kPing);
    long heard = 0;
    for (auto _ : state) {
        COSListener* listener = COSListener::createListener(new CountingListeners::CountingOp(heard));
        listener->attach(object, object, event);
        listener->destroy();
    }
    object->send(nullptr, event, nullptr);
    if (heard != 0)
        state.SkipWithError("a destroyed listener still heard the event");
    object->destroy(caller());
}
BENCHMARK(BM_ListenerAddRemove);

/// No peer row: one listener kept for the run, attached and detached again.
void BM_ListenerAttachDetach(benchmark::State& state)
{
    COSInterfacePtr object = handleClass({})->createInstance();
    const COSNameID event(kPing);
    long heard = 0;
    COSListener* listener = COSListener::createListener(new CountingListeners::CountingOp(heard));
    for (auto _ : state) {
        listener->attach(object, object, event);
        listener->detach(object, object, event);
    }
    object->send(nullptr, event, nullptr);
    if (heard != 0)
        state.SkipWithError("a detached listener still heard the event");
    listener->destroy();
    object->destroy(caller());
}
BENCHMARK(BM_ListenerAttachDetach);

} // namespace
