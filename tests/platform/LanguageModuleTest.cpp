// The modules the dispatcher loads files as, and the functions it makes for file paths.
#include <gtest/gtest.h>

#include "dispatcher/Mdispatcher.h"
#include "tests/support/ExpectError.h"
#include "ut/utInterruptMode.h"
#include "vq/vq.h"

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

} // namespace
