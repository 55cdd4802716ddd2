// Hot paths that exist so far: interning and comparing names, table lookups by name, finding a
// class by name, and creating and freeing an object of a small value class.
#include <benchmark/benchmark.h>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSContext.h>
#include <tesk/COSInterface.h>
#include <tesk/COSNameID.h>
#include <tesk/Hashtable.h>

#include "bench/CountingListeners.h"
#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace {

using namespace tesk;

void boot()
{
    COSContext::getThreadContext();
}

void BM_InternExistingName(benchmark::State& state)
{
    boot();
    COSNameID kept("Balance");
    for (auto _ : state) {
        COSNameID name("Balance");
        benchmark::DoNotOptimize(name);
    }
}
BENCHMARK(BM_InternExistingName);

void BM_CompareNames(benchmark::State& state)
{
    boot();
    COSNameID a("Balance"), b("Owner");
    for (auto _ : state)
        benchmark::DoNotOptimize(a == b);
}
BENCHMARK(BM_CompareNames);

void BM_TableLookupByName(benchmark::State& state)
{
    boot();
    Hashtable<COSNameID, long> table(201, -1);
    std::vector<COSNameID> names;
    for (int i = 0; i < 64; ++i) {
        names.emplace_back(("prop" + std::to_string(i)).c_str());
        table.put(names.back(), i);
    }
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(table.get(names[i++ & 63]));
}
BENCHMARK(BM_TableLookupByName);

void BM_FindClassByName(benchmark::State& state)
{
    boot();
    COSNameID name = getSchemaClassClassID();
    for (auto _ : state)
        benchmark::DoNotOptimize(COSClassI::igetClass(name, false));
}
BENCHMARK(BM_FindClassByName);

// A value class with one 8-byte data block.
class PointInfo : public COSClassInfo {
public:
    const char* getName() const override { return "BenchPoint"; }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return new double(0); }
    void deallocateInstance(COSInterface*, void* data) override { delete static_cast<double*>(data); }
    bool isHandleClass() const override { return false; }
    bool isLocked() const override { return false; }
};

COSClassI* pointClass()
{
    boot();
    if (!COSClassI::igetClass(COSNameID("BenchPoint"), false))
        COSClass::addGlobalClass(new PointInfo);
    return COSClassI::igetClass(COSNameID("BenchPoint"), false);
}

void BM_CreateAndFreeObject(benchmark::State& state)
{
    COSClassI* cls = pointClass();
    cls->checkClass(true);
    for (auto _ : state) {
        COSInterfacePtr object = cls->getInstanceInterface();
        benchmark::DoNotOptimize(object);
    }
}
BENCHMARK(BM_CreateAndFreeObject);

// One object sending one event to 0, 1 or 10 listeners; with none it must cost next to nothing.
void BM_NotifyListeners(benchmark::State& state)
{
    COSInterfacePtr object = pointClass()->getInstanceInterface();
    COSNameID event("Changed");
    bench::CountingListeners listeners(state.range(0), object, object, event);
    for (auto _ : state)
        object->send(nullptr, event, nullptr);
    listeners.checkHeardEveryIteration(state);
}
BENCHMARK(BM_NotifyListeners)->Arg(0)->Arg(1)->Arg(10);

} // namespace
