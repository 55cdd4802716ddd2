// Creating and destroying handle objects: without properties, and as properties with factory
// defaults or without are added; each case reports the allocations and bytes of one object.
#include <benchmark/benchmark.h>

#include <vector>

#include <tesk/COSValue.h>

#include "bench/AllocationTally.h"
#include "bench/BenchClasses.h"
#include "classes/COSClassI.h"

namespace {

using namespace tesk;
using namespace tesk::bench;

/// What one more object of the class holds, from many objects alive together.
Footprint objectFootprint(COSClassI* cls)
{
    constexpr int kObjects = 64;
    std::vector<COSInterfacePtr> objects;
    objects.reserve(kObjects);
    cls->createInstance()->destroy(caller());
    Footprint footprint;
    {
        const AllocationTally tally;
        for (int i = 0; i < kObjects; ++i)
            objects.push_back(cls->createInstance());
        footprint.allocations = static_cast<double>(tally.allocations()) / kObjects;
        footprint.bytes = static_cast<double>(tally.bytesInUse()) / kObjects;
    }
    for (COSInterfacePtr& object : objects)
        object->destroy(caller());
    return footprint;
}

/// The full instance creation (data, factory defaults, constructor) and the full destruction.
void createAndDestroy(benchmark::State& state, COSClassI* cls)
{
    const std::uint64_t instancesBefore = cls->getInstanceCount();
    const AllocationTally tally;
    for (auto _ : state) {
        COSInterfacePtr object = cls->createInstance();
        benchmark::DoNotOptimize(static_cast<COSInterface*>(object));
        object->destroy(caller());
    }
    state.counters["allocs_per_iteration"]
        = static_cast<double>(tally.allocations()) / static_cast<double>(state.iterations());
    if (cls->getInstanceCount() != instancesBefore)
        state.SkipWithError("objects outlived their destruction");
}

/// Fails the run unless a new object's last property holds what the class says it starts with.
void checkStartValue(benchmark::State& state, COSClassI* cls, const ClassShape& shape)
{
    if (shape.properties == 0)
        return;
    COSInterfacePtr object = cls->createInstance();
    COSInterfacePtr property = object->getProperty(COSNameID(numbered("P", shape.properties - 1).c_str()));
    const COSValue value = object->get(caller(), property);
    const double expected = shape.defaults ? kFactoryDefault : 0.0;
    if (value.asDouble() != expected)
        state.SkipWithError("a new object's property does not hold its start value");
    object->release(caller(), property, value);
    object->destroy(caller());
}

/// Mirrors: new + delete of a QObject, g_object_new + g_object_unref, RTTR create + destroy.
void BM_CreateDestroy_HandleObject(benchmark::State& state)
{
    COSClassI* cls = handleClass({});
    createAndDestroy(state, cls);
    reportFootprint(state, "object", objectFootprint(cls));
}
BENCHMARK(BM_CreateDestroy_HandleObject);

/// The growth of creation with properties that hold a factory default; the counters give what
/// each property adds to an object.
void growth(benchmark::State& state, const ClassShape& shape)
{
    COSClassI* cls = handleClass(shape);
    checkStartValue(state, cls, shape);
    createAndDestroy(state, cls);
    const Footprint object = objectFootprint(cls);
    reportFootprint(state, "object", object);
    if (shape.properties > 0) {
        const Footprint bare = objectFootprint(handleClass({}));
        const double count = shape.properties;
        reportFootprint(state, "property",
            { (object.allocations - bare.allocations) / count, (object.bytes - bare.bytes) / count });
    }
}

void BM_CreateDestroy_DefaultedProperties(benchmark::State& state)
{
    growth(state, { static_cast<int>(state.range(0)), true });
}
BENCHMARK(BM_CreateDestroy_DefaultedProperties)->Arg(0)->Arg(1)->Arg(10)->Arg(50)->ArgName("properties");

void BM_CreateDestroy_PropertiesPerClass(benchmark::State& state)
{
    growth(state, { static_cast<int>(state.range(0)), false });
}
BENCHMARK(BM_CreateDestroy_PropertiesPerClass)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->ArgName("properties");

} // namespace
