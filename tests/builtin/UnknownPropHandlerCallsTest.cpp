// The calls that hand an unknown property name to a class's own setUnknownPropValue: what the
// method receives and as whom, what comes back, the errors for a wrong answer, and that the
// arguments made for the call are freed whichever way it ends.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSInterface.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "builtin/UnknownPropHandlerCalls.h"
#include "classes/COSClassI.h"
#include "platform/sim/vqsim.h"
#include "tests/classes/MethodCallSupport.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace tesk;
using testsupport::expectError;

const char* const kTaker = "UnknownNameTaker";

/// What the method saw: the texts of its name and value inputs and the object it was given.
struct Seen {
    int inputCount = -1;
    std::string name;
    double value = 0;
    COSInterface* object = nullptr;
};

class UnknownPropHandlerCallsTest : public calltest::MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        calltest::Shape method;
        method.name = "setUnknownPropValue";
        method.inputs = { "any", "any" };
        method.variableInputs = true;
        method.body = [this](const COSClient*, int& outputCount, COSValue* outputs, int inputCount,
                          const COSValue* inputs) {
            seen_.inputCount = inputCount;
            seen_.object = omOpaqueArrayToCOSInterface(pointerValue<const vqArray_tag*>(inputs[0]));
            seen_.name = vqArrayToStdString(pointerValue<const vqArray_tag*>(inputs[1]));
            if (inputCount > 2)
                seen_.value = vqGetScalar(pointerValue<const vqArray_tag*>(inputs[2]));
            if (answer_) {
                outputs[0] = COSValue(answer_());
                outputCount = 1;
            } else {
                outputCount = 0;
            }
        };
        calltest::shapes()[kTaker] = { {}, { method } };
        COSGenericClass::createNewGenericClass(COSString(kTaker), &calltest::addMembers)
            ->setHandleClass(true);
        cls_ = COSClassI::igetClass(COSNameID(kTaker), false);
        objectArray_ = omConstructObjectWithClient(COSNameID(kTaker), 0, nullptr, COSGetPublicClient());
        vqSetArrayScope(objectArray_, 0);
        object_ = omGetArrayElement(objectArray_, 0);
    }

    void TearDown() override
    {
        object_ = COSInterfacePtr();
        vqDestroyArray(objectArray_);
        MethodCallTestBase::TearDown();
    }

    COSClassI* cls_ = nullptr;
    vqArray_tag* objectArray_ = nullptr;
    COSInterfacePtr object_;
    Seen seen_;
    /// Makes the method's output; none when empty.
    std::function<vqArray_tag*()> answer_;
};

TEST_F(UnknownPropHandlerCallsTest, SetWithValueHandsObjectNameAndValueAsTheCaller)
{
    // The class's own client: the call must not fall back to the public one.
    const COSClient* caller = cls_->getClient();
    answer_ = [] { return vqsim::dbl(9); };
    vqArray_tag* value = vqsim::dbl(4);
    const long live = vqsim::liveArrays();
    invokeSetWithValue(cls_, caller, object_, "Nope", value);
    EXPECT_EQ(seen_.inputCount, 3);
    EXPECT_EQ(seen_.object, static_cast<COSInterface*>(object_));
    EXPECT_EQ(seen_.name, "Nope");
    EXPECT_EQ(seen_.value, 4);
    ASSERT_FALSE(calltest::calls().empty());
    EXPECT_EQ(calltest::calls().back().client, caller);
    EXPECT_EQ(vqsim::liveArrays(), live) << "arguments and the unasked output freed";
    EXPECT_EQ(vqGetScalar(value), 4) << "the caller's value untouched";
}

TEST_F(UnknownPropHandlerCallsTest, PossibleValuesAcceptCellStructOrClassFolderObject)
{
    const struct {
        const char* what;
        std::function<vqArray_tag*()> make;
        vqClassID expected;
    } cases[] = {
        { "cell", [] { return vqCreateCellMatrix(2, 1); }, vqCellClass },
        { "struct", [] { return vqCreateStructMatrix(1, 1, 0, nullptr); }, vqStructClass },
        { "class-folder object", [] { return vqCreateClassFolderObject(1, 1, 0, nullptr); }, vqObjectClass },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer_ = c.make;
        const long live = vqsim::liveArrays();
        vqArray_tag* result = invokeSetReturnAllPossibleValues(cls_, COSGetPublicClient(), object_, "Nope");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->classID(), c.expected);
        EXPECT_EQ(seen_.inputCount, 2);
        EXPECT_EQ(seen_.name, "Nope");
        EXPECT_EQ(vqsim::liveArrays(), live + 1) << "only the result is left";
        vqDestroyArray(result);
    }
}

TEST_F(UnknownPropHandlerCallsTest, PossibleValuesRefuseOtherAnswersAndFreeEverything)
{
    const struct {
        const char* what;
        std::function<vqArray_tag*()> make;
        const char* id;
        const char* message;
    } cases[] = {
        { "a double", [] { return vqsim::dbl(1); }, "DOVRIK:class:InvalidReturnValue",
            "The method 'setUnknownPropValue' returned a value of class 'double'; it must return a value of "
            "class 'cell'." },
        { "text", [] { return vqCreateString("on"); }, "DOVRIK:class:InvalidReturnValue",
            "The method 'setUnknownPropValue' returned a value of class 'char'; it must return a value of "
            "class 'cell'." },
        { "nothing", nullptr, "DOVRIK:class:MustReturnCell",
            "The method setUnknownPropValue must return a cell array for property 'Nope'." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answer_ = c.make;
        const long live = vqsim::liveArrays();
        expectError<vq::ArrayException>(c.id, c.message,
            [&] { invokeSetReturnAllPossibleValues(cls_, COSGetPublicClient(), object_, "Nope"); });
        EXPECT_EQ(vqsim::liveArrays(), live);
    }
}

TEST_F(UnknownPropHandlerCallsTest, MethodErrorPassesAndArgumentsAreFreed)
{
    answer_ = []() -> vqArray_tag* { vqErrMsgIdAndTxt("test:refused", "refused"); };
    vqArray_tag* value = vqsim::dbl(4);
    const long live = vqsim::liveArrays();
    expectError<vq::ArrayException>("test:refused", "refused",
        [&] { invokeSetWithValue(cls_, COSGetPublicClient(), object_, "Nope", value); });
    expectError<vq::ArrayException>("test:refused", "refused",
        [&] { invokeSetReturnAllPossibleValues(cls_, COSGetPublicClient(), object_, "Nope"); });
    EXPECT_EQ(vqsim::liveArrays(), live);
}

} // namespace
