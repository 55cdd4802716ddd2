// The identity of the calling code, read from the dispatcher's execution stack.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <dispatcher/LanguageFunction.h>
#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClient.h>
#include <tesk/omObjectArray.h>

#include "classes/ClientTracker.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

// Runs the body as a call of a function that shows the facts on the execution stack.
void inFrame(MfunctionFacts facts, const std::function<void()>& body)
{
    mdsim::LanguageFunction function(
        std::move(facts), [&](int, vqArray_tag**, int, vqArray_tag**) { body(); });
    vqArray_tag* outputs[1] = {};
    function.dispatch_fh(0, outputs, 0, nullptr);
}

MfunctionFacts method(std::vector<int> dispatchTypes)
{
    return MfunctionFacts { "C.m", kClassMethodFunctionType, std::move(dispatchTypes), true, {} };
}

class CallerTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        mdsim::setObjectSystem(&os);
        cls = addGlobal(new classtest::TestClassInfo("C", &record));
        cls->checkClass(true);
        index = cls->getDispatcherClassID();
    }

    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem os;
    classtest::ClassRecord record;
    COSClassI* cls = nullptr;
    int index = 0;
};

TEST_F(CallerTest, AClassMethodFrameSpeaksForTheClassOfItsFirstDispatchType)
{
    ASSERT_GE(index, sim::RecordingObjectSystem::kFirstClassIndex);
    os.setTypeIdx("Other");
    inFrame(method({ index, os.getTypeIdx("Other") }), [&] {
        EXPECT_EQ(omGetClient(), cls->getClient());
        MfunctionFacts adaptor { "adaptor", kAdaptorFunctionType, {}, true, {} };
        inFrame(adaptor, [&] { EXPECT_EQ(omGetClient(), cls->getClient()) << "an adaptor above it"; });
        inFrame(MfunctionFacts {},
            [&] { EXPECT_EQ(omGetClient(), COSGetPublicClient()) << "a function it calls"; });
    });
    inFrame(
        method({ os.getTypeIdx("Other"), index }), [&] { EXPECT_EQ(omGetClient(), COSGetPublicClient()); });
}

TEST_F(CallerTest, OtherFramesAreThePublicCaller)
{
    inFrame(method({}), [&] { EXPECT_EQ(omGetClient(), COSGetPublicClient()) << "no dispatch types"; });
    MfunctionFacts builtin { "builtin", kBuiltinFunctionType, { index }, false, {} };
    inFrame(builtin, [&] { EXPECT_EQ(omGetClient(), COSGetPublicClient()) << "no user frame"; });
    MfunctionFacts adaptor { "adaptor", kAdaptorFunctionType, {}, true, {} };
    inFrame(adaptor, [&] { EXPECT_EQ(omGetClient(), COSGetPublicClient()) << "an adaptor with no caller"; });
    EXPECT_EQ(omGetClient(), COSGetPublicClient()) << "outside every frame";
}

TEST_F(CallerTest, AnEmptyTopClientOfTheRunningFunctionLeavesItToTheFrame)
{
    inFrame(method({ index }), [&] {
        ClientTracker empty(nullptr, 0);
        EXPECT_EQ(omGetClient(), cls->getClient());
        COSClient marker;
        ClientTracker top(&marker, 0);
        EXPECT_EQ(omGetClient(), &marker);
    });
}

} // namespace
} // namespace tesk
