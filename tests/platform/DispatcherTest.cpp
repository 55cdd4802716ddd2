#include <gtest/gtest.h>

#include "dispatcher/Mdispatcher.h"
#include "sim/vqsim.h"
#include "tests/support/ExpectError.h"
#include "vq/vq.h"

#include <string>
#include <vector>

using testsupport::expectError;

namespace {

struct RecordingListener : Brennick::DeletionListener {
    explicit RecordingListener(std::vector<RecordingListener*>* log)
        : told(log)
    {
    }
    void notifyDeleted(Brennick::DeletionNotifier* n) override
    {
        told->push_back(this);
        notifier = n;
        if (alsoRemove)
            n->removeDeletionListener(alsoRemove);
    }
    std::vector<RecordingListener*>* told;
    Brennick::DeletionNotifier* notifier = nullptr;
    RecordingListener* alsoRemove = nullptr;
};

} // namespace

TEST(Dispatcher, AbsentByDefaultAndLoadRequestsThenReachNothing)
{
    EXPECT_EQ(Mdispatcher::pDMain, nullptr);
    EXPECT_EQ(mdGetObjectSystem(), nullptr);
    std::vector<std::string> requests;
    mdsim::setLoadModuleHook([&](const char* name) { requests.emplace_back(name); });
    mdLoadModuleForPackageOrClass("pkg.C");
    EXPECT_TRUE(requests.empty());
    {
        mdsim::DispatcherScope scope;
        EXPECT_EQ(Mdispatcher::pDMain, &scope.dispatcher());
        mdLoadModuleForPackageOrClass("pkg.C");
        mdLoadModuleForPackageOrClass(nullptr);
    }
    EXPECT_EQ(Mdispatcher::pDMain, nullptr);
    EXPECT_EQ(requests, (std::vector<std::string> { "pkg.C", "" }));
    mdsim::setLoadModuleHook({});
}

TEST(Dispatcher, FunctionIndicesAreStablePerName)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    const int f = d.set_hfuncname_to_funcidx("fieldnames");
    const int g = d.set_hfuncname_to_funcidx("sort");
    EXPECT_GE(f, 1);
    EXPECT_NE(f, g);
    EXPECT_EQ(d.set_hfuncname_to_funcidx(std::string("fieldnames").c_str()), f);
    EXPECT_STREQ(d.get_hfuncname(g), "sort");
    EXPECT_EQ(d.get_hfuncname(0), nullptr);
    EXPECT_EQ(d.get_hfuncname(g + 1), nullptr);
    expectError<vq::ArrayException>(
        kMdErrInvalidName, "A function name must not be empty.", [&] { d.set_hfuncname_to_funcidx(""); });
    expectError<vq::ArrayException>(kMdErrInvalidName, "A function name must not be empty.",
        [&] { d.set_hfuncname_to_funcidx(nullptr); });
    d.clear_FuncidxTuple(g);
    d.clear_FuncidxTuple(f);
    EXPECT_EQ(mdsim::clearedFuncidxTuples(d), (std::vector<int> { g, f }));
}

TEST(Dispatcher, NamesInternedInItsTableAreTheNamesOfTheirIndices)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    utNameHash* names = d.get_namehash(kFunctionNameHash);
    ASSERT_NE(names, nullptr);
    const char* sort = ut_namehash_add(names, std::string("sort").c_str());
    EXPECT_STREQ(sort, "sort");
    EXPECT_EQ(ut_namehash_add(names, "sort"), sort) << "one copy per text";
    EXPECT_NE(ut_namehash_add(names, "Sort"), sort);
    EXPECT_EQ(d.get_hfuncname(d.set_hfuncname_to_funcidx("sort")), sort);
    const int index = d.set_hfuncname_to_funcidx("reshape");
    EXPECT_EQ(ut_namehash_add(names, "reshape"), d.get_hfuncname(index));
    EXPECT_EQ(ut_namehash_add(names, nullptr), nullptr);
    EXPECT_EQ(ut_namehash_add(nullptr, "sort"), nullptr);
    EXPECT_EQ(d.get_namehash(static_cast<NameHashes>(7)), nullptr);
}

TEST(Dispatcher, ImportsQualifyTheNameTheyEndWith)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    const std::vector<const char*> imports = { "lib.*", "old.Thing", "pkg.Thing", "pkg.MyThing" };
    const int thing = d.set_hfuncname_to_funcidx("Thing");
    EXPECT_STREQ(d.get_hfuncname(d.remap_import_funcidx(thing, imports)), "old.Thing") << "the first match";
    const int other = d.set_hfuncname_to_funcidx("hing");
    EXPECT_EQ(d.remap_import_funcidx(other, imports), other) << "whole name parts only";
    const int plain = d.set_hfuncname_to_funcidx("sort");
    EXPECT_EQ(d.remap_import_funcidx(plain, imports), plain) << "package imports qualify nothing";
    EXPECT_EQ(d.remap_import_funcidx(thing, {}), thing);
    EXPECT_EQ(d.remap_import_funcidx(9999, imports), 9999);
}

TEST(Dispatcher, LookupBuiltinFindsRegisteredBuiltinsOnly)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    mdsim::registerBuiltin(d, "transpose", [](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
        EXPECT_EQ(nlhs, 1);
        ASSERT_EQ(nrhs, 1);
        plhs[0] = vqCreateSharedDataCopy(prhs[0]);
    });
    Mfunction_handle* fn = d.lookup_builtin(d.set_hfuncname_to_funcidx("transpose"), 0, nullptr);
    ASSERT_NE(fn, nullptr);
    vqArray_tag* in[] = { vqsim::dbl(4) };
    vqArray_tag* out[1] = {};
    fn->dispatch_fh(1, out, 1, in);
    EXPECT_EQ(static_cast<const double*>(vqGetData(static_cast<const vqArray_tag*>(out[0])))[0], 4.0);
    EXPECT_EQ(d.lookup_builtin(d.set_hfuncname_to_funcidx("reshape"), 0, nullptr), nullptr);
    EXPECT_EQ(d.lookup_builtin(-5, 0, nullptr), nullptr);
}

TEST(Dispatcher, BindingsReachAClassMethodBeforeTheBuiltin)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    std::vector<std::string> calls;
    auto recording = [&calls](const char* who) {
        return [&calls, who](int, vqArray_tag** plhs, int, vqArray_tag**) {
            calls.emplace_back(who);
            plhs[0] = vqCreateLogicalScalar(true);
        };
    };
    const int index = d.set_hfuncname_to_funcidx("isequal");
    Mfunction_handle* binding = d.get_binding(nullptr, index);
    ASSERT_NE(binding, nullptr);
    EXPECT_EQ(d.get_binding(nullptr, index), binding) << "one binding per index";
    EXPECT_EQ(d.get_binding(nullptr, 9999), nullptr);

    vqArray_tag* doubles[] = { vqsim::dbl(1), vqsim::dbl(2) };
    vqArray_tag* withCell[] = { vqsim::dbl(1), vqCreateCellMatrix(1, 1) };
    EXPECT_EQ(binding->lookup(2, doubles), nullptr) << "nothing registered";
    vqArray_tag* out[1] = {};
    expectError<vq::ArrayException>(vq::kErrUndefinedFunction,
        "Undefined function: there is no function to call.",
        [&] { binding->dispatch_fh(1, out, 2, doubles); });

    mdsim::registerBuiltin(d, "isequal", recording("builtin"));
    mdsim::registerMethod(d, "cell", "isequal", recording("cell method"));
    binding->lookup(2, doubles)->dispatch_fh(1, out, 2, doubles);
    binding->lookup(2, withCell)->dispatch_fh(1, out, 2, withCell);
    EXPECT_EQ(calls, (std::vector<std::string> { "builtin", "cell method" }));
    EXPECT_EQ(d.lookup(nullptr, index, 2, withCell, nullptr), binding->lookup(2, withCell));
    EXPECT_FALSE(d.GetBestCaseMatch(nullptr, index));
}

TEST(Dispatcher, ObjectSystemIsForgottenWhenDestroyed)
{
    auto os = std::make_unique<Mobject_system>();
    mdsim::setObjectSystem(os.get());
    EXPECT_EQ(mdGetObjectSystem(), os.get());
    os.reset();
    EXPECT_EQ(mdGetObjectSystem(), nullptr);
    Mobject_system replaced;
    mdsim::setObjectSystem(&replaced);
    mdsim::setObjectSystem(nullptr);
    EXPECT_EQ(mdGetObjectSystem(), nullptr);
}

TEST(DeletionNotifier, TellsEachListenerOnceInAddressOrder)
{
    std::vector<RecordingListener*> told;
    std::vector<RecordingListener> listeners(4, RecordingListener(&told));
    auto* notifier = new Brennick::DeletionNotifier;
    for (std::size_t i : { 2u, 0u, 3u, 1u, 2u })
        notifier->addDeletionListener(&listeners[i]);
    notifier->addDeletionListener(nullptr);
    notifier->removeDeletionListener(&listeners[3]);
    // The first one told takes another out: that one must not be told.
    listeners[0].alsoRemove = &listeners[2];
    Brennick::DeletionNotifier* address = notifier;
    delete notifier;
    EXPECT_EQ(told, (std::vector<RecordingListener*> { &listeners[0], &listeners[1] }));
    EXPECT_EQ(listeners[1].notifier, address);
}
