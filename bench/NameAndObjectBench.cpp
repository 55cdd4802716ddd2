// Names and handles: interning and comparing names, a table lookup by name, class lookup by
// name as more and more classes are registered, copying a handle, and a bare instance.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSInterface.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>
#include <tesk/Hashtable.h>

#include "bench/BenchClasses.h"
#include "classes/COSClassI.h"

namespace {

using namespace tesk;
using namespace tesk::bench;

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

/// Mirrors the floor: a std::unordered_map lookup by name.
void BM_TableLookupByName(benchmark::State& state)
{
    boot();
    Hashtable<COSNameID, long> table(201, -1);
    std::vector<COSNameID> names;
    for (int i = 0; i < 64; ++i) {
        names.emplace_back(numbered("prop", i).c_str());
        table.put(names.back(), i);
    }
    std::size_t i = 0;
    long wrong = 0;
    for (auto _ : state) {
        const std::size_t at = i++ & 63;
        wrong += table.get(names[at]) != static_cast<long>(at);
    }
    if (wrong)
        state.SkipWithError("a lookup found another entry");
}
BENCHMARK(BM_TableLookupByName);

/// A class with nothing but a name, for filling the class table.
class EmptyInfo : public COSClassInfo {
public:
    explicit EmptyInfo(std::string name)
        : name_(std::move(name))
    {
    }
    const char* getName() const override { return name_.c_str(); }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return true; }
    bool isLocked() const override { return false; }

private:
    std::string name_;
};

/// The names of the classes entered for the lookups so far; more are entered on demand.
std::vector<std::string>& lookupClasses()
{
    static std::vector<std::string> names;
    return names;
}

void enterLookupClasses(std::size_t count)
{
    std::vector<std::string>& names = lookupClasses();
    while (names.size() < count) {
        names.push_back(numbered("BenchLookup", names.size()));
        COSClass::addGlobalClass(new EmptyInfo(names.back()));
    }
}

/// Looks up classes by name, the name interned in the loop, cycling over 8 of the entered names:
/// spread evenly over all of them, or the first 8 entered; fails the run when a lookup misses.
void lookUp(benchmark::State& state, const std::vector<std::string>& entered, bool spread = true)
{
    constexpr std::size_t kAsked = 8;
    std::vector<const char*> asked;
    for (std::size_t k = 0; k < kAsked; ++k)
        asked.push_back(entered[spread ? k * entered.size() / kAsked : k].c_str());
    std::size_t i = 0;
    long wrong = 0;
    for (auto _ : state) {
        const COSNameID name(asked[i++ % kAsked]);
        COSClass* found = COSClass::getClass(name);
        wrong += !found || found->getClassID() != name;
    }
    if (wrong)
        state.SkipWithError("a lookup did not find the class of the name");
}

/// Class lookup by name with 10 to 10,000 classes registered: the time should not grow with
/// them.
void BM_ClassLookupByName(benchmark::State& state)
{
    boot();
    enterLookupClasses(static_cast<std::size_t>(state.range(0)));
    lookUp(state, lookupClasses());
}
BENCHMARK(BM_ClassLookupByName)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->ArgName("classes");

/// BM_ClassLookupByName asking for the same 8 classes however many are registered: what remains
/// of the growth there is that of the memory the spread names reach, not of the lookup.
void BM_ClassLookupByName_SameNames(benchmark::State& state)
{
    boot();
    enterLookupClasses(static_cast<std::size_t>(state.range(0)));
    lookUp(state, lookupClasses(), false);
}
BENCHMARK(BM_ClassLookupByName_SameNames)->Arg(10)->Arg(10000)->ArgName("classes");

class BenchPackageInfo : public COSPackageInfo {
public:
    const char* getName() override { return "benchpkg"; }
    void initializePackage(COSPackage*) override { }
};

/// The full names of the classes entered in the benchmark package so far.
std::vector<std::string>& packageClasses()
{
    static std::vector<std::string> names;
    return names;
}

void enterPackageClasses(std::size_t count)
{
    COSPackage* package = COSPackage::getPackage(COSNameID("benchpkg"));
    if (!package) {
        COSPackage::addPackage(new BenchPackageInfo);
        package = COSPackage::getPackage(COSNameID("benchpkg"));
    }
    std::vector<std::string>& names = packageClasses();
    while (names.size() < count) {
        const std::string name = numbered("C", names.size());
        package->addClass(new EmptyInfo(name));
        names.push_back("benchpkg." + name);
    }
}

/// As BM_ClassLookupByName for classes of one package: the package is found from the name first.
void BM_ClassLookupByName_InPackage(benchmark::State& state)
{
    boot();
    enterPackageClasses(static_cast<std::size_t>(state.range(0)));
    lookUp(state, packageClasses());
}
BENCHMARK(BM_ClassLookupByName_InPackage)->Arg(10)->Arg(100)->Arg(1000)->ArgName("classes");

/// Mirrors: g_object_ref + g_object_unref, and the floor's std::shared_ptr copy.
void BM_HandleCopy(benchmark::State& state)
{
    COSInterfacePtr object = handleClass({})->createInstance();
    long wrong = 0;
    for (auto _ : state) {
        COSInterfacePtr copy = object;
        benchmark::DoNotOptimize(static_cast<COSInterface*>(copy));
        wrong += copy != object;
    }
    if (wrong)
        state.SkipWithError("a copy held another object");
    object->destroy(caller());
}
BENCHMARK(BM_HandleCopy);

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

/// No peer row: a bare instance of a small value class in its layout, made and freed; no data,
/// no initialisation.
void BM_BareInstance_ValueClass(benchmark::State& state)
{
    boot();
    if (!COSClassI::igetClass(COSNameID("BenchPoint"), false))
        COSClass::addGlobalClass(new PointInfo);
    COSClassI* cls = COSClassI::igetClass(COSNameID("BenchPoint"), false);
    cls->checkClass(true);
    long wrong = 0;
    for (auto _ : state) {
        COSInterfacePtr object = cls->getInstanceInterface();
        wrong += !object;
    }
    if (wrong)
        state.SkipWithError("no instance was made");
}
BENCHMARK(BM_BareInstance_ValueClass);

} // namespace
