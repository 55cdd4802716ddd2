// Function handles to local functions of class files and to methods of classes: how the array
// library compares, names, copies and calls them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dispatcher/LanguageFunction.h>
#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <rulo/rusim.h>
#include <tesk/COSMsgException.h>
#include <tesk/teskFunctionHandles.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/HostServices.h"
#include "platform/sim/RecordingObjectSystem.h"
#include "platform/sim/vqsim.h"
#include "tests/classes/MethodCallSupport.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

namespace keys = component_DOVRIK::catalog_class;

/// A handle array that goes with the scope.
class Handle {
public:
    explicit Handle(vqArray_tag* handle)
        : handle_(handle)
    {
    }
    ~Handle()
    {
        if (handle_)
            vqDestroyArray(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    vqArray_tag* get() const { return handle_; }
    void reset()
    {
        vqDestroyArray(handle_);
        handle_ = nullptr;
    }

private:
    vqArray_tag* handle_;
};

vqArray_tag* local(const char* cls, const char* name)
{
    return teskCreateLocalFunctionHandle(COSNameID(cls), name);
}

class FunctionHandleTest : public testsupport::ClassFileTest {
protected:
    FunctionHandleTest()
        : ClassFileTest("handles")
    {
    }
    void TearDown() override
    {
        COSClassI::removeClass(COSNameID("C"));
        ClassFileTest::TearDown();
    }

    /// C.m on the path, read: its local functions are get.P and f.
    void loadClassC()
    {
        write("C.m",
            "classdef C\n"
            "    properties\n"
            "        P\n"
            "    end\n"
            "    methods\n"
            "        function v = get.P(obj)\n"
            "        end\n"
            "    end\n"
            "end\n"
            "function r = f(a)\n"
            "end\n");
        rusim::addpath(root);
        ASSERT_NE(COSClassI::igetClass(COSNameID("C"), true), nullptr);
    }

    vq::TemporaryScope temporaries;
};

TEST_F(FunctionHandleTest, HandlesAreEqualForOneClassAndOneName)
{
    struct Row {
        const char* classA;
        const char* nameA;
        const char* classB;
        const char* nameB;
        bool equal;
    };
    const Row rows[] = {
        { "C", "f", "C", "f", true },
        { "C", "f", "D", "f", false },
        { "C", "f", "C", "g", false },
        { "C", nullptr, "C", nullptr, true },
        // A missing name reads as the empty one.
        { "C", nullptr, "C", "", true },
        { "C", nullptr, "D", nullptr, false },
    };
    for (const Row& row : rows) {
        Handle a(local(row.classA, row.nameA));
        Handle b(local(row.classB, row.nameB));
        const std::string label = std::string(row.classA) + "." + (row.nameA ? row.nameA : "<none>") + " vs "
            + row.classB + "." + (row.nameB ? row.nameB : "<none>");
        EXPECT_EQ(vqFunctionHandlesEqual(a.get(), b.get()), row.equal) << label;
        EXPECT_EQ(vqFunctionHandlesEqual(b.get(), a.get()), row.equal) << label;
    }
    Handle method(teskCreateMethodFunctionHandle(COSNameID("C"), "f", true, false, false));
    Handle same(teskCreateMethodFunctionHandle(COSNameID("C"), "f", true, false, false));
    EXPECT_TRUE(vqFunctionHandlesEqual(method.get(), same.get()));
}

TEST_F(FunctionHandleTest, AHandlesTextIsItsFunctionsNameWhileItsClassExists)
{
    loadClassC();
    Handle f(local("C", "f"));
    Handle missing(local("C", "nothing"));
    Handle nameless(local("C", nullptr));
    Handle unknownClass(local("Unknown", "f"));
    EXPECT_EQ(vqFunctionHandleToString(f.get()), "f");
    EXPECT_EQ(vqFunctionHandleToString(missing.get()), "");
    EXPECT_EQ(vqFunctionHandleToString(nameless.get()), "");
    EXPECT_EQ(vqFunctionHandleToString(unknownClass.get()), "");

    // A method's handle finds a local function, or (external) a function file beside the class's.
    write("ext.m", "function ext\nend\n");
    auto method = [](const char* name, bool external) {
        return teskCreateMethodFunctionHandle(COSNameID("C"), name, external, false, false);
    };
    Handle localMethod(method("f", false));
    Handle externalMethod(method("ext", true));
    Handle externalAsLocal(method("ext", false));
    EXPECT_EQ(vqFunctionHandleToString(localMethod.get()), "f");
    EXPECT_EQ(vqFunctionHandleToString(externalMethod.get()), "ext");
    EXPECT_EQ(vqFunctionHandleToString(externalAsLocal.get()), "");

    COSClassI::removeClass(COSNameID("C"));
    EXPECT_EQ(vqFunctionHandleToString(f.get()), "") << "the class is gone";
    EXPECT_EQ(teskGetFunctionFromFunctionHandle(f.get()), nullptr);
}

TEST_F(FunctionHandleTest, ACopyKeepsThePayloadAfterTheFirstValueGoes)
{
    loadClassC();
    Handle first(local("C", "f"));
    // Unsharing copies the handle value, as assigning it to a second variable does.
    Handle copy(vqUnshareEx(vqCreateSharedDataCopy(first.get())));
    Mfh_DOVRIK_fn* function = teskGetFunctionFromFunctionHandle(first.get());
    ASSERT_NE(function, nullptr);
    first.reset();
    EXPECT_EQ(teskGetFunctionFromFunctionHandle(copy.get()), function);
    EXPECT_EQ(vqFunctionHandleToString(copy.get()), "f");
    Handle again(local("C", "f"));
    EXPECT_TRUE(vqFunctionHandlesEqual(copy.get(), again.get()));
}

TEST_F(FunctionHandleTest, ALocalHandleCallsTheClassFilesFunction)
{
    loadClassC();
    int calls = 0;
    simclassfile::registerBody("C/f", [&](int nout, vqArray_tag** outs, int nin, vqArray_tag** ins) {
        ++calls;
        EXPECT_EQ(nout, 1);
        ASSERT_EQ(nin, 1);
        outs[0] = vqsim::dbl(vqGetScalar(ins[0]) + 1);
    });
    Handle f(local("C", "f"));
    vqArray_tag* inputs[] = { vqsim::dbl(41) };
    vqArray_tag* output = nullptr;
    vqInvokeFunctionHandle(f.get(), 1, &output, 1, inputs);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(vqGetScalar(output), 42);

    // A handle whose function cannot be found calls nothing.
    Handle missing(local("C", "nothing"));
    output = nullptr;
    vqInvokeFunctionHandle(missing.get(), 1, &output, 1, inputs);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->classID(), vqUnknownClass);
}

TEST_F(FunctionHandleTest, OnlyThisLibrarysHandlesGiveAFunction)
{
    loadClassC();
    mdsim::LanguageFunction function(MfunctionFacts { "f", kFileFunctionType, {}, true, {} }, {});
    Handle language(mdsim::createFunctionHandle(function));
    Handle callback(vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {}));
    EXPECT_EQ(teskGetFunctionFromFunctionHandle(language.get()), nullptr);
    EXPECT_EQ(teskGetFunctionFromFunctionHandle(callback.get()), nullptr);
    EXPECT_EQ(teskGetFunctionFromFunctionHandle(vqsim::dbl(1)), nullptr);
    EXPECT_EQ(teskGetFunctionFromFunctionHandle(nullptr), nullptr);
    Handle f(local("C", "f"));
    EXPECT_FALSE(vqFunctionHandlesEqual(f.get(), language.get()));
}

TEST_F(FunctionHandleTest, AHandleToTheRunningGetFunctionIsExecutingInsideItOnly)
{
    loadClassC();
    Handle getter(local("C", "get.P"));
    Handle f(local("C", "f"));
    std::vector<bool> seen;
    auto ask = [&] { seen.push_back(omIsExecutingFunction(getter.get(), 0, nullptr)); };
    simclassfile::registerBody("C/get.P", [&](int, vqArray_tag**, int, vqArray_tag**) {
        ask();
        vqInvokeFunctionHandle(f.get(), 0, nullptr, 0, nullptr);
        ask();
    });
    simclassfile::registerBody("C/f", [&](int, vqArray_tag**, int, vqArray_tag**) { ask(); });

    ask();
    vqArray_tag* object[] = { vqsim::dbl(1) };
    vqInvokeFunctionHandle(getter.get(), 0, nullptr, 1, object);
    ask();
    EXPECT_EQ(seen, (std::vector<bool> { false, true, false, true, false }));
}

TEST_F(FunctionHandleTest, MakingAHandleThatRunsOutOfMemoryLosesNothing)
{
    const COSNameID cls("C");
    testsupport::sweepAllocationFailures({ "local function handle", [] {},
        [&] { vqDestroyArray(teskCreateLocalFunctionHandle(cls, "a rather long function name")); },
        [](bool) { return std::string(); } });
}

class MethodHandleTest : public calltest::MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        mdsim::setObjectSystem(&objectSystem);
    }
    void TearDown() override
    {
        mdsim::setObjectSystem(nullptr);
        MethodCallTestBase::TearDown();
    }

    /// Runs the body as a method of the class, run for its type index.
    void inMethodOf(COSClassI* cls, const std::function<void()>& body)
    {
        mdsim::LanguageFunction method(
            MfunctionFacts { "m", kClassMethodFunctionType, { cls->getDispatcherClassID() }, true, {} },
            [&](int, vqArray_tag**, int, vqArray_tag**) { body(); });
        vqArray_tag* outputs[1] = {};
        method.dispatch_fh(0, outputs, 0, nullptr);
    }

    vq::TemporaryScope temporaries;
    mdsim::DispatcherScope scope;
    sim::RecordingObjectSystem objectSystem;
};

TEST_F(MethodHandleTest, AMethodHandleCallsAsTheCallerOfTheRunningCode)
{
    COSClassI* cls = calltest::defineClass("HandleOwner", { {}, { { "secret", kPrivateAccess } } });
    Handle handle(teskCreateMethodFunctionHandle(COSNameID("HandleOwner"), "secret", false, false, false));
    vqArray_tag* inputs[] = { vqsim::dbl(1) };
    auto call = [&] { vqInvokeFunctionHandle(handle.get(), 0, nullptr, 1, inputs); };

    inMethodOf(cls, call);
    ASSERT_EQ(calltest::calls().size(), 1u);
    EXPECT_EQ(calltest::calls()[0].client, cls->getClient());

    // Outside the class's code the caller is the public one, which the private method refuses.
    testsupport::expectError<MethodAccessMsgException>(keys::key_MethodRestricted().getName(),
        "Cannot access the method 'secret' of class 'HandleOwner'.", call);
    EXPECT_EQ(calltest::calls().size(), 1u);
}

} // namespace
} // namespace tesk
