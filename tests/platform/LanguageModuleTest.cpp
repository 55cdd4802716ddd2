// The modules the dispatcher loads files as, and the functions it makes for file paths.
#include <gtest/gtest.h>

#include "dispatcher/Mdispatcher.h"
#include "tests/support/ExpectError.h"
#include "ut/utInterruptMode.h"
#include "vq/vq.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using testsupport::expectError;

namespace {

constexpr const char* kPath = "/p1/+pkg/@C/C.m";

TEST(LanguageModule, OnePathGivesOneFunctionWhoseModuleReportsThePath)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Mfh_DOVRIK_fn* function = d.create_fh_DOVRIK_fn(std::string(kPath).c_str(), nullptr);
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(d.create_fh_DOVRIK_fn(kPath, nullptr), function);
    EXPECT_NE(d.create_fh_DOVRIK_fn("/p1/D.m", nullptr), function);

    Mlm_DOVRIK_fn* module = function->get_lm();
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->get_file_path(), kPath);
    EXPECT_EQ(module->get_first_function(), function);
    EXPECT_EQ(module->get_state(), kModuleNotLoaded);
    EXPECT_FALSE(module->is_pending_initialization());
    EXPECT_STREQ(function->get_complete_name(), "C");
    EXPECT_STREQ(function->get_file_path(), kPath);
    EXPECT_EQ(function->get_FunctionType(), kFileFunctionType);
    EXPECT_TRUE(function->is_user_function());

    EXPECT_EQ(d.create_fh_DOVRIK_fn(nullptr, nullptr), nullptr);
    EXPECT_EQ(d.create_fh_DOVRIK_fn("", nullptr), nullptr);
}

TEST(LanguageModule, ALoadRunsTheBodyOnceWithInterruptsHeld)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Mlm_DOVRIK_fn* module = d.create_fh_DOVRIK_fn(kPath, nullptr)->get_lm();
    std::vector<int> modesSeen;
    // Registered after the function was made: the body is looked up when the file loads.
    mdsim::setLoadBody(d, kPath, [&] {
        modesSeen.push_back(utsim::interruptMode());
        module->try_load();
    });
    module->try_load();
    module->try_load();
    EXPECT_EQ(modesSeen, (std::vector<int> { 0 })) << "once, also when the body loads its own file";
    EXPECT_EQ(utsim::interruptMode(), 1);
    EXPECT_EQ(module->get_state(), kModuleLoaded);
    EXPECT_FALSE(module->is_pending_initialization()) << "no first operation was registered";
}

TEST(LanguageModule, ABodyThatRaisesLeavesTheModuleUnloaded)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Mlm_DOVRIK_fn* module = d.create_fh_DOVRIK_fn(kPath, nullptr)->get_lm();
    int loads = 0;
    mdsim::setLoadBody(d, kPath, [&] {
        if (++loads == 1)
            vqErrMsgIdAndTxt("T:parse", "%s", "The file does not parse.");
    });
    expectError<vq::ArrayException>("T:parse", "The file does not parse.", [&] { module->try_load(); });
    EXPECT_EQ(module->get_state(), kModuleNotLoaded);
    EXPECT_EQ(utsim::interruptMode(), 1);
    module->try_load();
    EXPECT_EQ(loads, 2) << "the next load tries again";
    EXPECT_EQ(module->get_state(), kModuleLoaded);
}

TEST(LanguageModule, AFirstOperationIsLeftPendingByEachLoad)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Mfh_DOVRIK_fn* function = d.create_fh_DOVRIK_fn(kPath, nullptr);
    Mlm_DOVRIK_fn* module = function->get_lm();
    std::vector<std::string> steps;
    mdsim::setLoadBody(
        d, kPath, [&] { steps.emplace_back("load"); }, [&] { steps.emplace_back("first operation"); });
    vqArray_tag* outputs[1] = {};
    // A call of the file's function loads the file, inside the function's frame.
    function->dispatch_fh(0, outputs, 0, nullptr);
    EXPECT_EQ(outputs[0], nullptr);
    EXPECT_EQ(module->get_state(), kModuleLoaded);
    ASSERT_TRUE(module->is_pending_initialization());
    module->clear_pending_initialization();
    module->first_operation();
    EXPECT_FALSE(module->is_pending_initialization());
    EXPECT_EQ(steps, (std::vector<std::string> { "load", "first operation" }));
}

// Records what its module tells it.
class Listener : public Mlm_LoadModuleClient<Mlm_DOVRIK_fn> {
public:
    explicit Listener(std::vector<std::string>& heard, std::string name)
        : heard_(heard)
        , name_(std::move(name))
    {
    }
    void lmUnloaded() override { heard_.push_back(name_ + " unloaded"); }
    void lmReleased() override { heard_.push_back(name_ + " released"); }

private:
    std::vector<std::string>& heard_;
    std::string name_;
};

TEST(LanguageModule, AListenerIsInOneModulesSetAndHearsItsUnload)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Mlm_DOVRIK_fn* first = d.create_fh_DOVRIK_fn(kPath, nullptr)->get_lm();
    Mlm_DOVRIK_fn* second = d.create_fh_DOVRIK_fn("/p1/D.m", nullptr)->get_lm();
    std::vector<std::string> heard;
    Listener a(heard, "a");
    Listener b(heard, "b");
    a.register_with(first);
    a.register_with(second); // moves
    b.register_with(second);
    EXPECT_FALSE(first->has_client(&a));
    EXPECT_EQ(a.get_registered_module(), second);
    EXPECT_EQ(second->client_count(), 2u);

    second->try_load();
    second->incr_ref();
    second->unload();
    EXPECT_EQ(heard, (std::vector<std::string> { "a unloaded", "b unloaded" }));
    EXPECT_EQ(second->get_state(), kModuleLoaded) << "held";
    second->decr_ref();
    second->decr_ref(); // at 0 stays 0
    EXPECT_EQ(second->get_ref_count(), 0);

    heard.clear();
    second->release_client(&a);
    second->release_client(&a); // no longer in the set
    EXPECT_EQ(heard, (std::vector<std::string> { "a released" }));
    EXPECT_EQ(a.get_registered_module(), nullptr);
    second->unload();
    EXPECT_EQ(second->get_state(), kModuleNotLoaded);
    {
        Listener gone(heard, "gone");
        gone.register_with(second);
    }
    EXPECT_EQ(second->client_count(), 1u) << "a listener leaves the set when destroyed";
}

TEST(LanguageModule, AModuleIsInStateOneWhileItLoadsAndLetsItsListenersGoWhenDestroyed)
{
    std::vector<std::string> heard;
    Listener listener(heard, "l");
    {
        mdsim::DispatcherScope scope;
        Mdispatcher& d = scope.dispatcher();
        Mlm_DOVRIK_fn* module = d.create_fh_DOVRIK_fn(kPath, nullptr)->get_lm();
        int stateDuringLoad = -1;
        mdsim::setLoadBody(d, kPath, [&] {
            stateDuringLoad = module->get_state();
            module->unload(); // being loaded: stays as it is
        });
        listener.register_with(module);
        module->try_load();
        EXPECT_EQ(stateDuringLoad, kModuleLoading);
        EXPECT_EQ(module->get_state(), kModuleLoaded);
    }
    EXPECT_EQ(listener.get_registered_module(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string> { "l unloaded" }));
}

// A local function of the module, named name, whose calls give its name as text.
Mfh_DOVRIK_fn* addLocal(Mlm_DOVRIK_fn* module, const char* name)
{
    return module->add_local_function(std::make_unique<mdsim::LanguageFunction>(
        MfunctionFacts { name, kClassMethodFunctionType, { 21 }, true, module->get_file_path() },
        [name](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = vqCreateString(name); }, module));
}

TEST(LanguageModule, LocalFunctionsAreFoundByIndexAndLiveAsLongAsTheLoad)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Mfh_DOVRIK_fn* classFunction = d.create_fh_DOVRIK_fn(kPath, nullptr);
    Mlm_DOVRIK_fn* module = classFunction->get_lm();
    int loads = 0;
    // Read by default: no load body of its own.
    mdsim::setFileDefaults(d,
        { [&](Mlm_DOVRIK_fn& loading) {
             ++loads;
             addLocal(&loading, "f");
             addLocal(&loading, "g");
         },
            {} });
    mdsim::registerBuiltin(
        d, "b", [](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = vqCreateString("b"); });
    const int f = d.set_hfuncname_to_funcidx("f");

    // The lookup reads the file first.
    Mfh_DOVRIK_fn* local = classFunction->lookup_local_function(f);
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(loads, 1);
    EXPECT_STREQ(local->get_complete_name(), "f");
    EXPECT_EQ(local->get_lm(), module);
    EXPECT_EQ(local->get_dispatch_types(), (std::vector<int> { 21 }));
    EXPECT_EQ(classFunction->lookup_local_function(d.set_hfuncname_to_funcidx("g")),
        module->find_local_function(d.set_hfuncname_to_funcidx("g")));
    EXPECT_EQ(classFunction->lookup_local_function(d.set_hfuncname_to_funcidx("h")), nullptr);

    // Past the file's functions only while the search option is on.
    const int b = d.set_hfuncname_to_funcidx("b");
    EXPECT_TRUE(module->get_search_option());
    EXPECT_EQ(classFunction->lookup_local_function(b), d.lookup(nullptr, b, 0, nullptr, nullptr));
    EXPECT_NE(classFunction->lookup_local_function(b), nullptr);
    module->set_search_option(false);
    EXPECT_EQ(classFunction->lookup_local_function(b), nullptr);
    EXPECT_EQ(classFunction->lookup_local_function(f), local);
    module->set_search_option(true);

    // A held module keeps them; one back in state 0 has none until it is read again.
    module->incr_use();
    module->unload();
    EXPECT_EQ(module->local_function_count(), 2u);
    module->decr_use();
    module->unload();
    EXPECT_EQ(module->get_state(), kModuleNotLoaded);
    EXPECT_EQ(module->local_function_count(), 0u);
    EXPECT_EQ(module->get_first_function(), classFunction) << "the file's own function stays";
    EXPECT_NE(classFunction->lookup_local_function(f), nullptr);
    EXPECT_EQ(loads, 2);

    EXPECT_THROW(module->add_local_function(std::make_unique<mdsim::LanguageFunction>(
                     MfunctionFacts { "x", kFileFunctionType, {}, true, {} }, nullptr)),
        std::invalid_argument)
        << "of no module";
}

TEST(LanguageModule, AFailedLoadDropsTheLocalFunctionsItMade)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Mlm_DOVRIK_fn* module = d.create_fh_DOVRIK_fn(kPath, nullptr)->get_lm();
    mdsim::setLoadBody(d, kPath, [&] {
        addLocal(module, "f");
        vqErrMsgIdAndTxt("T:parse", "%s", "The file does not parse.");
    });
    expectError<vq::ArrayException>("T:parse", "The file does not parse.", [&] { module->try_load(); });
    EXPECT_EQ(module->local_function_count(), 0u);
    EXPECT_EQ(module->find_local_function(d.set_hfuncname_to_funcidx("f")), nullptr);
}

TEST(LanguageModule, ACallOfAFileWithoutItsOwnBodyRunsTheDefaultCall)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Mfh_DOVRIK_fn* plain = d.create_fh_DOVRIK_fn("/p1/f.m", nullptr);
    Mfh_DOVRIK_fn* withBody = d.create_fh_DOVRIK_fn(kPath, nullptr);
    mdsim::setLoadBody(d, kPath, [] {});
    std::vector<std::string> calls;
    mdsim::setFileDefaults(
        d, { {}, [&](Mfh_DOVRIK_fn& function, int, vqArray_tag** outs, int nin, vqArray_tag**) {
                calls.push_back(std::string(function.get_file_path()) + " " + std::to_string(nin));
                outs[0] = vqCreateString("out");
            } });
    vqArray_tag* out[1] = {};
    plain->dispatch_fh(1, out, 0, nullptr);
    EXPECT_EQ(plain->get_lm()->get_state(), kModuleLoaded);
    ASSERT_NE(out[0], nullptr);
    EXPECT_EQ(vqArrayToStdString(out[0]), "out");
    vqDestroyArray(out[0]);
    out[0] = nullptr;
    withBody->dispatch_fh(1, out, 0, nullptr);
    EXPECT_EQ(out[0], nullptr) << "a file with a load body of its own";
    EXPECT_EQ(calls, (std::vector<std::string> { "/p1/f.m 0" }));
}

} // namespace
