// The constructor of a class file's class: the one output it always gives, what is done with an
// output the caller placed, and the Abstract attribute it refuses.
#include <functional>
#include <ostream>
#include <string>

#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>

#include "classes/ConstructorInstance.h"
#include "classfiles/MConstructorMI.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

constexpr const char* kClassC = R"(classdef C
    methods
        function obj = C(a)
        end
    end
end
)";

class ConstructorMethodTest : public testsupport::ScratchClassFileTest {
protected:
    void SetUp() override
    {
        ScratchClassFileTest::SetUp();
        writeClass("C", kClassC);
        simclassfile::registerBody("C/C", [this](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
            ++runs;
            inputs = nrhs > 0 ? vqGetScalar(prhs[0]) : -1;
            if (body)
                body(nlhs, plhs);
        });
        cls = load("C");
        ASSERT_NE(cls, nullptr);
        constructor = method<MConstructorMI>(cls, "C");
        ASSERT_NE(constructor, nullptr);
    }

    /// A record of the class's construction, as the construction road makes one: current, with
    /// one new object in its 1-by-1 array.
    struct Record {
        explicit Record(bool current)
            : data(COSNameID("C"))
        {
            if (!current)
                return;
            data.setObjectArray(omCreateTESKMatrix(0, 0, COSNameID("C")));
            const std::size_t one[2] = { 1, 1 };
            data.setCurrentSize(2, one);
            data.makeCurrent();
        }
        ~Record() { data.restorePrevious(); }
        COSInterfacePtr object() { return omGetArrayElement(data.getObjectArray(), 0); }
        ConstructorInstanceData data;
    };

    std::function<void(int, vqArray_tag**)> body;
    COSClassI* cls = nullptr;
    MConstructorMI* constructor = nullptr;
    int runs = 0;
    double inputs = 0;
};

enum class Gives { OwnArray, RecordsObject, Nothing };

struct OutputCase {
    const char* name;
    bool assigns; // the function assigns its output
    bool inRecord; // a construction is in progress
    int requested;
    Gives expected;
};

void PrintTo(const OutputCase& row, std::ostream* out)
{
    *out << row.name;
}

class ConstructorOutputTest : public ConstructorMethodTest,
                              public testing::WithParamInterface<OutputCase> { };

TEST_P(ConstructorOutputTest, GivesOneOutputWhateverTheFunctionReturns)
{
    const OutputCase& row = GetParam();
    if (row.assigns)
        body = [](int, vqArray_tag** plhs) { plhs[0] = vqCreateString("own"); };
    vq::TemporaryScope temporaries;
    Record record(row.inRecord);
    int outputCount = row.requested;
    COSValue output;
    COSValue input(number(3));
    constructor->invoke(nullptr, outputCount, &output, 1, &input);

    EXPECT_EQ(runs, 1);
    EXPECT_EQ(inputs, 3);
    EXPECT_EQ(outputCount, 1);
    const auto* result = pointerValue<const vqArray_tag*>(output);
    switch (row.expected) {
    case Gives::OwnArray:
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(vqArrayToStdString(result), "own");
        break;
    case Gives::RecordsObject:
        ASSERT_TRUE(teskIsTESK(result));
        ASSERT_EQ(vqGetNumberOfElements(result), 1u);
        EXPECT_EQ(omGetArrayElement(result, 0), record.object());
        EXPECT_NE(result, record.data.getObjectArray()) << "a copy: the record keeps its own array";
        break;
    case Gives::Nothing:
        EXPECT_EQ(result, nullptr);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, ConstructorOutputTest,
    testing::Values(OutputCase { "AssignedInARecord", true, true, 1, Gives::OwnArray },
        OutputCase { "AssignedWithNoneAsked", true, false, 0, Gives::OwnArray },
        OutputCase { "NothingInARecord", false, true, 1, Gives::RecordsObject },
        OutputCase { "NothingInARecordWithNoneAsked", false, true, 0, Gives::RecordsObject },
        OutputCase { "NothingWithoutARecord", false, false, 1, Gives::Nothing }),
    [](const testing::TestParamInfo<OutputCase>& test) { return std::string(test.param.name); });

TEST_F(ConstructorMethodTest, AnArrayTheCallerPlacedIsDestroyedAlsoWhenTheFunctionFails)
{
    vq::TemporaryScope temporaries;
    const long before = vqsim::liveArrays();
    int outputCount = 1;
    COSValue output(vqCreateSharedCopyNotOnArrayList(vqCreateString("placed")));
    constructor->invoke(nullptr, outputCount, &output, 0, nullptr);
    EXPECT_EQ(output, COSValue()) << "the function gave nothing and no record is current";
    // The string the copy was made of is still a temporary of the scope.
    EXPECT_EQ(vqsim::liveArrays(), before + 1);

    body = [](int, vqArray_tag**) { vqErrMsgIdAndTxt("t:boom", "%s", "It failed."); };
    COSValue again(vqCreateSharedCopyNotOnArrayList(vqCreateString("placed")));
    expectError<fl::except::IUserException>(
        "t:boom", "It failed.", [&] { constructor->invoke(nullptr, outputCount, &again, 0, nullptr); });
    EXPECT_EQ(vqsim::liveArrays(), before + 2);
}

TEST_F(ConstructorMethodTest, ACallerWithoutOutputsGetsNoneAndLeavesNothingBehind)
{
    body = [](int, vqArray_tag** plhs) { plhs[0] = vqCreateString("own"); };
    vq::TemporaryScope temporaries;
    const long before = vqsim::liveArrays();
    int outputCount = 0;
    constructor->invoke(nullptr, outputCount, nullptr, 0, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(outputCount, 0);
    EXPECT_EQ(vqsim::liveArrays(), before);
}

TEST_F(ConstructorMethodTest, ConstructingTheClassGivesTheObjectTheFunctionWorkedOn)
{
    // The function sizes the construction's array, as asking for the object under
    // construction does, and returns nothing.
    body = [](int, vqArray_tag**) {
        const std::size_t one[2] = { 1, 1 };
        ConstructorInstanceData::current()->setCurrentSize(2, one);
    };
    vq::TemporaryScope temporaries;
    const vqArray_tag* input = number(5);
    vqArray_tag* made = omConstructObjectWithClient(COSNameID("C"), 1, &input, COSGetPublicClient());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(inputs, 5);
    ASSERT_TRUE(teskIsTESK(made));
    ASSERT_EQ(vqGetNumberOfElements(made), 1u);
    const COSInterfacePtr object = omGetArrayElement(made, 0);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getClass()->getClassID(), COSNameID("C"));
    EXPECT_EQ(cls->getInstanceCount(), 1u);
    EXPECT_EQ(ConstructorInstanceData::current(), nullptr);
    vqDestroyArray(made);
}

TEST_F(ConstructorMethodTest, AConstructorIsNeverAbstract)
{
    for (const char* value : { "false", "true" }) {
        SCOPED_TRACE(value);
        writeClass("D",
            std::string("classdef D\n    methods (Abstract = ") + value
                + ")\n        function obj = D\n        end\n    end\nend\n");
        expectError<BadAttributeValueMsgException>("DOVRIK:class:BadAttributeValue",
            "Invalid value for attribute 'Abstract' of 'D':\nThe constructor of class 'D' cannot be "
            "abstract.",
            [&] { load("D"); });
        COSClassI::removeClass(COSNameID("D"));
    }
}

} // namespace
} // namespace tesk
