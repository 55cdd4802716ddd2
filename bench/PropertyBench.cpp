// Property get and set on a handle object: by name (the name interned in the loop, the
// property looked up, the access checked), through a property resolved before the loop, with
// 0, 1, 10 or 100 listeners, and with a listener that only hears another event of the object.
#include <benchmark/benchmark.h>

#include <string>

#include <tesk/COSClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>

#include "bench/BenchClasses.h"
#include "bench/CountingListeners.h"
#include "classes/COSClassI.h"

namespace {

using namespace tesk;
using namespace tesk::bench;

const char kValue[] = "Value";

/// Fails the run unless the object's property holds the value.
void checkHolds(benchmark::State& state, const COSInterfacePtr& object, const char* name, double expected)
{
    COSInterfacePtr property = object->getProperty(COSNameID(name));
    const COSValue value = object->get(caller(), property);
    if (value.asDouble() != expected)
        state.SkipWithError("the property does not hold the value last set");
    object->release(caller(), property, value);
}

/// The sets by name of one run: each a new value, so that every one changes the property.
void setByName(benchmark::State& state, const COSInterfacePtr& object)
{
    double number = 0;
    for (auto _ : state) {
        number += 1;
        const COSNameID name(kValue);
        object->set(caller(), object->getProperty(name), COSValue::fromDouble(number));
    }
    checkHolds(state, object, kValue, number);
}

/// Mirrors: RTTR get_property + set_value by name, QObject::setProperty with no handler,
/// g_object_set with no handler.
void BM_SetByName_NoListener(benchmark::State& state)
{
    COSInterfacePtr object = valueClass()->createInstance();
    setByName(state, object);
}
BENCHMARK(BM_SetByName_NoListener);

/// Mirrors: QObject::setProperty with 1 handler, g_object_set with one notify handler; the
/// series grows the PostSet listeners to 100.
void BM_SetByName_PostSetListeners(benchmark::State& state)
{
    COSInterfacePtr object = valueClass()->createInstance();
    CountingListeners listeners(
        state.range(0), object, object->getProperty(COSNameID(kValue)), COSInterface::getPostSetEvent());
    setByName(state, object);
    listeners.checkHeardEveryIteration(state);
}
BENCHMARK(BM_SetByName_PostSetListeners)->Arg(0)->Arg(1)->Arg(10)->Arg(100)->ArgName("listeners");

/// The set of BM_SetByName_NoListener with one listener on the object that hears only another
/// event: the set should cost what the unwatched set costs.
void BM_SetByName_ListenerOnOtherEvent(benchmark::State& state)
{
    COSInterfacePtr object = valueClass()->createInstance();
    CountingListeners listeners(1, object, object, COSNameID("Elsewhere"));
    setByName(state, object);
    listeners.checkHeardNothing(state);
}
BENCHMARK(BM_SetByName_ListenerOnOtherEvent);

/// Mirrors: RTTR get_property + get_value by name, QObject::property, g_object_get.
void BM_GetByName(benchmark::State& state)
{
    COSInterfacePtr object = valueClass()->createInstance();
    object->set(caller(), object->getProperty(COSNameID(kValue)), COSValue::fromDouble(2.5));
    long wrong = 0;
    for (auto _ : state) {
        const COSNameID name(kValue);
        COSInterfacePtr property = object->getProperty(name);
        const COSValue value = object->get(caller(), property);
        wrong += value.asDouble() != 2.5;
        object->release(caller(), property, value);
    }
    if (wrong)
        state.SkipWithError("a get by name read another value than the one set");
}
BENCHMARK(BM_GetByName);

/// The get by name of the last property of classes with more and more properties: the lookup
/// should not grow with them.
void BM_GetByName_PropertiesPerClass(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    COSInterfacePtr object = handleClass({ count, true })->createInstance();
    const std::string last = numbered("P", count - 1);
    long wrong = 0;
    for (auto _ : state) {
        const COSNameID name(last.c_str());
        COSInterfacePtr property = object->getProperty(name);
        const COSValue value = object->get(caller(), property);
        wrong += value.asDouble() != kFactoryDefault;
        object->release(caller(), property, value);
    }
    if (wrong)
        state.SkipWithError("a get by name read another value than the factory default");
}
BENCHMARK(BM_GetByName_PropertiesPerClass)->Arg(1)->Arg(10)->Arg(50)->Arg(200)->ArgName("properties");

/// Mirrors: a pre-resolved rttr::property get_value, QMetaProperty::read.
void BM_PropertyGet_Resolved(benchmark::State& state)
{
    COSInterfacePtr object = valueClass()->createInstance();
    const COSInterfacePtr property = object->getProperty(COSNameID(kValue));
    object->set(caller(), property, COSValue::fromDouble(2.5));
    long wrong = 0;
    for (auto _ : state) {
        const COSValue value = object->get(caller(), property);
        wrong += value.asDouble() != 2.5;
        object->release(caller(), property, value);
    }
    if (wrong)
        state.SkipWithError("a resolved get read another value than the one set");
}
BENCHMARK(BM_PropertyGet_Resolved);

/// Mirrors: a pre-resolved rttr::property set_value.
void BM_PropertySet_Resolved(benchmark::State& state)
{
    COSInterfacePtr object = valueClass()->createInstance();
    const COSInterfacePtr property = object->getProperty(COSNameID(kValue));
    double number = 0;
    for (auto _ : state) {
        number += 1;
        object->set(caller(), property, COSValue::fromDouble(number));
    }
    checkHolds(state, object, kValue, number);
}
BENCHMARK(BM_PropertySet_Resolved);

/// A resolved get with PostGet listeners: what hearing a get costs.
void BM_PropertyGet_Resolved_PostGetListeners(benchmark::State& state)
{
    COSInterfacePtr object = valueClass()->createInstance();
    const COSInterfacePtr property = object->getProperty(COSNameID(kValue));
    CountingListeners listeners(state.range(0), object, property, COSInterface::getPostGetEvent());
    for (auto _ : state) {
        const COSValue value = object->get(caller(), property);
        benchmark::DoNotOptimize(value);
        object->release(caller(), property, value);
    }
    listeners.checkHeardEveryIteration(state);
}
BENCHMARK(BM_PropertyGet_Resolved_PostGetListeners)->Arg(1)->ArgName("listeners");

} // namespace
