// Property get and set by name on a handle object, with nobody listening and with one PostGet
// or PostSet listener: the first must not pay for the event machinery.
#include <benchmark/benchmark.h>

#include <tesk/COSClass.h>
#include <tesk/COSContext.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSInterface.h>
#include <tesk/COSNameID.h>

#include "bench/CountingListeners.h"
#include "classes/COSClassI.h"

namespace {

using namespace tesk;

const char kValueType[] = "double scalar";

void addValue(COSGenericClass*, COSClass* cls, const COSClient*)
{
    COSGenericProp* value
        = COSGenericProp::createNewGenericProp(COSString("Value"), COSNameID(kValueType), COSNameID());
    value->setListenerGetAllowed(true);
    value->setListenerSetAllowed(true);
    cls->addProperty(value);
}

COSClassI* accountClass()
{
    COSContext::getThreadContext();
    const COSNameID name("BenchAccount");
    if (!COSClassI::igetClass(name, false)) {
        COSGenericClass* description
            = COSGenericClass::createNewGenericClass(COSString("BenchAccount"), &addValue);
        description->setHandleClass(true);
    }
    COSClassI* cls = COSClassI::igetClass(name, false);
    cls->checkClass(true);
    return cls;
}

void BM_SetPropertyByName(benchmark::State& state)
{
    COSInterfacePtr object = accountClass()->createInstance();
    const COSNameID name("Value");
    // As many PostSet listeners on the property as the argument says.
    bench::CountingListeners listeners(
        state.range(0), object, object->getProperty(name), COSInterface::getPostSetEvent());
    double number = 0;
    for (auto _ : state) {
        object->set(nullptr, object->getProperty(name), COSValue::fromDouble(number));
        number += 1;
    }
    listeners.checkHeardEveryIteration(state);
}
BENCHMARK(BM_SetPropertyByName)->Arg(0)->Arg(1);

void BM_GetPropertyByName(benchmark::State& state)
{
    COSInterfacePtr object = accountClass()->createInstance();
    const COSNameID name("Value");
    object->set(nullptr, object->getProperty(name), COSValue::fromDouble(2.5));
    // As many PostGet listeners on the property as the argument says.
    bench::CountingListeners listeners(
        state.range(0), object, object->getProperty(name), COSInterface::getPostGetEvent());
    for (auto _ : state) {
        COSInterfacePtr property = object->getProperty(name);
        COSValue value = object->get(nullptr, property);
        benchmark::DoNotOptimize(value);
        object->release(nullptr, property, value);
    }
    listeners.checkHeardEveryIteration(state);
}
BENCHMARK(BM_GetPropertyByName)->Arg(0)->Arg(1);

} // namespace
