// Dot-indexing reads of a class-file handle object, as the interpreter and the array library make
// them: by property metadata array on the direct road, by name through the object-array
// interface for a plain stored property and for one with a get function, and the name lookup
// that gives the metadata array.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include <unistd.h>

#include <dispatcher/Mdispatcher.h>
#include <rulo/rusim.h>
#include <tesk/COSNameID.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "bench/AllocationTally.h"
#include "bench/BenchClasses.h"
#include "classes/COSClassI.h"
#include "sim/ClassFileEnvironment.h"
#include "sim/ExpressionEvaluator.h"
#include "sim/RecordingObjectSystem.h"

namespace {

using namespace tesk;
using namespace tesk::bench;

constexpr double kPlainValue = 2.5;
constexpr double kGotValue = 4.5;

// Plain is stored and read directly; Got runs its get function on every read.
constexpr const char* kIndexedClass = R"(classdef IndexedBench < handle
    properties
        Plain = 2.5
        Got
    end
    methods
        function v = get.Got(obj)
        end
    end
end
)";

double scalarOf(const vqArray_tag* array)
{
    return array && array->isNumeric() && vqGetNumberOfElements(array) == 1 ? vqGetScalar(array) : -1;
}

/// For one run of a benchmark: the class-file side of the environment, the class file in a
/// temporary folder on the search path, and one IndexedBench object in a scalar array. All of it
/// goes with the run, so that the benchmarks after it find the process as they would alone.
class IndexedBenchObject {
public:
    IndexedBenchObject()
        : folder_(std::filesystem::temp_directory_path() / numbered("tesk-indexed-bench-", ::getpid()))
    {
        boot();
        rusim::reset();
        mdsim::setObjectSystem(&objectSystem_);
        environment_.emplace(scope_.dispatcher());
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "IndexedBench.m") << kIndexedClass;
        rusim::addpath(folder_);
        simclassfile::registerBody("IndexedBench/get.Got", [](int, vqArray_tag** outs, int, vqArray_tag**) {
            outs[0] = vqCreateDoubleMatrix(1, 1, vqReal);
            static_cast<double*>(vqGetData(outs[0]))[0] = kGotValue;
        });
        COSClassI* cls = omIsTESKClass("IndexedBench", true)
            ? COSClassI::igetClass(COSNameID("IndexedBench"), false)
            : nullptr;
        if (!cls)
            return;
        omInitClass(cls, true);
        array_ = omCreateTESKScalar(cls->createInstance());
        vqSetArrayScope(array_, 0);
    }
    ~IndexedBenchObject()
    {
        vqDestroyArray(array_);
        COSClassI::removeClass(COSNameID("IndexedBench"));
        environment_.reset();
        mdsim::setObjectSystem(nullptr);
        rusim::reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    IndexedBenchObject(const IndexedBenchObject&) = delete;
    IndexedBenchObject& operator=(const IndexedBenchObject&) = delete;

    /// False when the class did not load; the run then reports it.
    bool ready(benchmark::State& state) const
    {
        if (!array_)
            state.SkipWithError("the benchmark class did not load");
        return array_ != nullptr;
    }
    const vqArray_tag* array() const { return array_; }
    const vqOpaqueInterface& slots() const { return *vqOpaqueKindTable(vqGetSubclass(array_)); }

private:
    std::filesystem::path folder_;
    mdsim::DispatcherScope scope_;
    sim::RecordingObjectSystem objectSystem_;
    std::optional<simclassfile::ClassFileEnvironment> environment_;
    vqArray_tag* array_ = nullptr;
};

/// The metadata array of the name for the object, as the interpreter keeps it; the caller's.
vqArray_tag* lookUp(const IndexedBenchObject& bench, const char* name)
{
    vqArray_tag* metaData = bench.slots().lookupPropertyMetaData(bench.array(), name);
    if (metaData)
        vqSetArrayScope(metaData, 0);
    return metaData;
}

void reportAllocations(benchmark::State& state, const AllocationTally& tally)
{
    state.counters["allocs_per_read"]
        = static_cast<double>(tally.allocations()) / static_cast<double>(state.iterations());
}

/// The interpreter's read by metadata array of a plain stored property: the stored array itself,
/// with no name looked up, no conversion and no allocation once the first read has decided.
void BM_GetPropertyForInterpreter_DirectRoad(benchmark::State& state)
{
    const IndexedBenchObject bench;
    if (!bench.ready(state))
        return;
    vqArray_tag* metaData = lookUp(bench, "Plain");
    const vqArray_tag* stored = omGetPropertyValueForInterpreterIndexing(bench.array(), 0, metaData, true);
    long wrong = 0;
    const AllocationTally tally;
    for (auto _ : state) {
        const vqArray_tag* value = omGetPropertyValueForInterpreterIndexing(bench.array(), 0, metaData, true);
        wrong += value != stored;
    }
    reportAllocations(state, tally);
    if (wrong || scalarOf(stored) != kPlainValue)
        state.SkipWithError("the direct road did not hand out the stored array");
    vqDestroyArray(metaData);
}
BENCHMARK(BM_GetPropertyForInterpreter_DirectRoad);

/// Reads by name through the object-array interface: the name interned and resolved on every
/// read, the result a copy the caller destroys.
void getByName(benchmark::State& state, const char* name, double expected)
{
    const IndexedBenchObject bench;
    if (!bench.ready(state))
        return;
    long wrong = 0;
    const AllocationTally tally;
    for (auto _ : state) {
        vqArray_tag* value = bench.slots().getPropertyByName(bench.array(), 0, name);
        wrong += scalarOf(value) != expected;
        vqDestroyArray(value);
    }
    reportAllocations(state, tally);
    if (wrong)
        state.SkipWithError("a read by name gave another value");
}

/// The same plain stored property as the direct road, by name: a copy in external form.
void BM_GetPropertyByName_Stored(benchmark::State& state)
{
    getByName(state, "Plain", kPlainValue);
}
BENCHMARK(BM_GetPropertyByName_Stored);

/// A property whose get function runs on every read, with the conversion of its result.
void BM_GetPropertyByName_GetFunction(benchmark::State& state)
{
    getByName(state, "Got", kGotValue);
}
BENCHMARK(BM_GetPropertyByName_GetFunction);

/// The lookup of one name again and again: after the first, a copy of the class's cached answer.
void BM_LookupPropertyMetaData_Repeated(benchmark::State& state)
{
    const IndexedBenchObject bench;
    if (!bench.ready(state))
        return;
    const COSNameID plain("Plain");
    long missing = 0;
    const AllocationTally tally;
    for (auto _ : state) {
        vqArray_tag* metaData = bench.slots().lookupPropertyMetaData(bench.array(), "Plain");
        missing += omGetPropertyNameIDFromArray(metaData) != plain;
        vqDestroyArray(metaData);
    }
    reportAllocations(state, tally);
    if (missing)
        state.SkipWithError("the lookup did not give the property's metadata array");
}
BENCHMARK(BM_LookupPropertyMetaData_Repeated);

} // namespace
