// The dispatcher's queryable execution stack: one frame per call in progress.
#include <gtest/gtest.h>

#include "dispatcher/Mdispatcher.h"
#include "sim/vqsim.h"
#include "tests/support/ExpectError.h"
#include "vq/vq.h"

#include <functional>
#include <vector>

using testsupport::expectError;

namespace {

/// What the five queries answer at one moment.
struct Answers {
    Mfh_DOVRIK_fn* current;
    Mfh_DOVRIK_fn* notBuiltin;
    Mfh_DOVRIK_fn* scope;
    Mfh_DOVRIK_fn* previousScope;
    int depth;
    bool operator==(const Answers&) const = default;
};

Answers ask()
{
    return { Mdispatcher::GetCurrentlyExecutingFunctionOnQueryableExecutionStack(),
        Mdispatcher::GetCurrentlyExecutingFunctionNotBuiltinOnQueryableExecutionStack(),
        Mdispatcher::GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack(),
        Mdispatcher::GetPreviouslyExecutingFunctionScopeOnQueryableExecutionStack(),
        Mdispatcher::GetCurrentlyExecutingFunctionDepthOnQueryableExecutionStack() };
}

void call(Mfh_DOVRIK_fn& function)
{
    vqArray_tag* outputs[1] = {};
    function.dispatch_fh(0, outputs, 0, nullptr);
}

/// The facts of a user function of a file.
MfunctionFacts userFunction(const char* name)
{
    MfunctionFacts facts;
    facts.name = name;
    return facts;
}

/// A function whose calls run whatever the test sets next.
struct Function {
    explicit Function(MfunctionFacts facts)
        : function(std::move(facts), [this](int, vqArray_tag**, int, vqArray_tag**) { body(); })
    {
    }
    std::function<void()> body = [] {};
    mdsim::LanguageFunction function;
};

/// The function executing while the handle's call runs the target's body.
Mfh_DOVRIK_fn* runningWhenCalled(Function& target, vqArray_tag* handle)
{
    Mfh_DOVRIK_fn* running = nullptr;
    target.body = [&] { running = ask().current; };
    vqArray_tag* outputs[1] = {};
    vqInvokeFunctionHandle(handle, 0, outputs, 0, nullptr);
    return running;
}

TEST(ExecutionStack, EachCallIsAFrameOneDeeperThanItsCaller)
{
    const Answers outside { nullptr, nullptr, nullptr, nullptr, 0 };
    EXPECT_EQ(ask(), outside);

    Function caller({ "caller", kFileFunctionType, {}, true, "/p1/caller.m" });
    Function method({ "area", kClassMethodFunctionType, { 21, 19 }, true, "/p1/@Shape/area.m" });
    Function builtin({ "size", kBuiltinFunctionType, {}, false, "" });
    std::vector<Answers> seen;
    caller.body = [&] {
        seen.push_back(ask());
        call(method.function);
        seen.push_back(ask());
    };
    method.body = [&] {
        seen.push_back(ask());
        EXPECT_EQ(method.function.get_FunctionType(), kClassMethodFunctionType);
        EXPECT_EQ(method.function.get_dispatch_types(), (std::vector<int> { 21, 19 }));
        call(builtin.function);
    };
    builtin.body = [&] { seen.push_back(ask()); };
    call(caller.function);

    Mfh_DOVRIK_fn* c = &caller.function;
    Mfh_DOVRIK_fn* m = &method.function;
    const std::vector<Answers> expected {
        { c, c, c, nullptr, 1 },
        { m, m, m, c, 2 },
        // A built-in is no scope: its caller's names are the ones in force.
        { &builtin.function, m, m, c, 3 },
        { c, c, c, nullptr, 1 },
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ask(), outside);
    EXPECT_EQ(builtin.function.get_file_path(), nullptr);
}

TEST(ExecutionStack, AFrameIsLeftWhenItsCallRaises)
{
    Function outer(userFunction("outer"));
    Function inner(userFunction("inner"));
    outer.body = [&] {
        expectError<vq::ArrayException>("T:fail", "inner failed", [&] { call(inner.function); });
        EXPECT_EQ(ask().current, &outer.function);
        EXPECT_EQ(ask().depth, 1);
    };
    inner.body = [] { vqErrMsgIdAndTxt("T:fail", "%s", "inner failed"); };
    call(outer.function);
    EXPECT_EQ(ask().depth, 0);
}

TEST(ExecutionStack, AFunctionCalledThroughAHandleRunsWithoutADispatcher)
{
    ASSERT_EQ(Mdispatcher::pDMain, nullptr);
    Function target(userFunction("getter"));
    vqArray_tag* handle = mdsim::createFunctionHandle(target.function);
    EXPECT_EQ(vqGetFunctionHandleTarget(handle), &target.function);
    EXPECT_EQ(runningWhenCalled(target, handle), &target.function);
    vqDestroyArray(handle);
}

TEST(ExecutionStack, AHandleWithAWorkspaceNamesItsObjectInEveryCopyAndCallsItsFunction)
{
    Function target(userFunction("nested"));
    int workspaceStandIn = 0;
    auto* workspace = reinterpret_cast<tesk::COSInterface*>(&workspaceStandIn);
    vqArray_tag* handle = mdsim::createFunctionHandle(target.function, workspace);
    vqArray_tag* shared = vqCreateSharedDataCopy(handle);
    // Unsharing copies the binding: the copy must still name the workspace after the first goes.
    vqArray_tag* own = vqUnshareEx(vqCreateSharedDataCopy(handle));
    vqDestroyArray(handle);
    EXPECT_EQ(mdGetFunctionHandleWSObj(shared), workspace);
    EXPECT_EQ(mdGetFunctionHandleWSObj(own), workspace);
    EXPECT_EQ(runningWhenCalled(target, own), &target.function);
    vqDestroyArray(shared);
    vqDestroyArray(own);

    vqArray_tag* plain = mdsim::createFunctionHandle(target.function);
    vqArray_tag* callback = vqsim::makeCallbackHandle({});
    vqArray_tag* number = vqsim::dbl(1);
    for (const vqArray_tag* none : { static_cast<vqArray_tag*>(nullptr), plain, callback, number })
        EXPECT_EQ(mdGetFunctionHandleWSObj(none), nullptr);
    for (vqArray_tag* array : { plain, callback, number })
        vqDestroyArray(array);
}

TEST(ExecutionStack, RegisteredBuiltinsAreBuiltinFrames)
{
    mdsim::DispatcherScope scope;
    Mdispatcher& d = scope.dispatcher();
    Answers inside {};
    mdsim::registerBuiltin(d, "numel", [&](int, vqArray_tag**, int, vqArray_tag**) { inside = ask(); });
    auto* builtin
        = dynamic_cast<Mfh_DOVRIK_fn*>(d.lookup_builtin(d.set_hfuncname_to_funcidx("numel"), 0, nullptr));
    ASSERT_NE(builtin, nullptr);
    EXPECT_EQ(builtin->get_FunctionType(), kBuiltinFunctionType);
    EXPECT_FALSE(builtin->is_user_function());
    call(*builtin);
    EXPECT_EQ(inside, (Answers { builtin, nullptr, nullptr, nullptr, 1 }));
}

} // namespace
