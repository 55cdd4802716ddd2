// The delete method of a handle class file: run once per element being destroyed, live elements
// destroyed, its errors turned into warnings or dropped, and the attributes it refuses.
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>
#include <ut/Brennick/System.h>

#include "classes/ConstructorInstance.h"
#include "classfiles/MDestructorMI.h"
#include "foundation/COSContextI.h"
#include "foundation/DovrikInterfaceDataI.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::expectError;

constexpr const char* kClassH = R"(classdef H < handle
    methods
        function delete(obj)
        end
    end
end
)";

int destructorDepth()
{
    return COSContextI::igetThreadContext()->getContextData()->getDestructorDepth();
}

/// What the delete method saw on one run.
struct DeleteRun {
    COSInterface* object;
    int depth;
    int errorMode;
    std::string dispatchedAs; // the class the dispatcher sees its input as
};

class DestructorMethodTest : public testsupport::ScratchClassFileTest {
protected:
    void SetUp() override
    {
        ScratchClassFileTest::SetUp();
        writeClass("H", kClassH);
        simclassfile::registerBody("H/delete", [this](int, vqArray_tag**, int nrhs, vqArray_tag** prhs) {
            ASSERT_EQ(nrhs, 1);
            const char* type = objectSystem.getTypeName(vqGetCachedTypeIndex(prhs[0]));
            runs.push_back(DeleteRun { static_cast<COSInterface*>(omGetArrayElement(prhs[0], 0)),
                destructorDepth(), vqsim::errorMode(), type ? type : "" });
            if (body)
                body(runs.size(), prhs[0]);
        });
        cls = load("H");
        ASSERT_NE(cls, nullptr);
        destructor = method<MDestructorMI>(cls, "delete");
        ASSERT_NE(destructor, nullptr);
    }

    /// A 1-by-n array of n new live objects of H.
    vqArray_tag* liveObjects(std::size_t n)
    {
        ConstructorInstanceData record(COSNameID("H"));
        record.setObjectArray(omCreateTESKMatrix(0, 0, COSNameID("H")));
        const std::size_t dims[2] = { 1, n };
        record.setCurrentSize(2, dims);
        record.activate();
        vqArray_tag* array = vqCreateSharedDataCopy(record.getObjectArray());
        for (std::size_t i = 0; i < n; ++i)
            objects.push_back(omGetArrayElement(array, i));
        return array;
    }
    /// Calls the delete method on the array as the language does; the output count it leaves.
    int callDelete(vqArray_tag* array, int outputCount = 1)
    {
        COSValue input(array);
        COSValue output;
        destructor->invoke(cls->getClient(), outputCount, &output, 1, &input);
        EXPECT_EQ(output, COSValue()) << "a delete method gives nothing back";
        return outputCount;
    }
    std::vector<COSInterface*> runObjects() const
    {
        std::vector<COSInterface*> seen;
        for (const DeleteRun& run : runs)
            seen.push_back(run.object);
        return seen;
    }
    std::vector<COSInterface*> expectedObjects() const
    {
        std::vector<COSInterface*> made;
        for (const COSInterfacePtr& object : objects)
            made.push_back(object);
        return made;
    }

    std::function<void(std::size_t run, vqArray_tag* input)> body;
    COSClassI* cls = nullptr;
    MDestructorMI* destructor = nullptr;
    std::vector<DeleteRun> runs;
    std::vector<COSInterfacePtr> objects;
};

TEST_F(DestructorMethodTest, DestroysEachLiveElementInOrderRunningTheMethodOnceForEach)
{
    vq::TemporaryScope temporaries;
    vqArray_tag* array = liveObjects(3);
    const int modeBefore = vqsim::errorMode();
    EXPECT_EQ(callDelete(array), 0);

    EXPECT_EQ(runObjects(), expectedObjects());
    for (const DeleteRun& run : runs) {
        EXPECT_EQ(run.depth, 1);
        EXPECT_EQ(run.errorMode, -1);
        EXPECT_EQ(run.dispatchedAs, "H");
    }
    for (const COSInterfacePtr& object : objects)
        EXPECT_TRUE(object->isDestroyed());
    EXPECT_EQ(destructorDepth(), 0);
    EXPECT_EQ(vqsim::errorMode(), modeBefore);
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(DestructorMethodTest, DeleteCalledOnAnArrayReachesTheMethodForEachElement)
{
    vq::TemporaryScope temporaries;
    const vqArray_tag* inputs[] = { liveObjects(2) };
    EXPECT_TRUE(omCallMethod(
        COSNameID("H"), COSNameID("delete"), COSGetPublicClient(), 0, nullptr, 1, inputs, false));
    EXPECT_EQ(runObjects(), expectedObjects());
    for (const COSInterfacePtr& object : objects)
        EXPECT_TRUE(object->isDestroyed());
}

TEST_F(DestructorMethodTest, AnEmptyArrayRunsNothingAndGivesNoOutput)
{
    vq::TemporaryScope temporaries;
    EXPECT_EQ(callDelete(omCreateTESKMatrix(0, 0, COSNameID("H"))), 0);
    EXPECT_EQ(callDelete(nullptr), 0);
    EXPECT_TRUE(runs.empty());
}

enum class Raised { UserError, Interrupt, DebugQuit, OutOfMemory };

struct FailureCase {
    const char* name;
    Raised raised;
    bool warns;
};

void PrintTo(const FailureCase& row, std::ostream* out)
{
    *out << row.name;
}

class DestructorFailureTest : public DestructorMethodTest,
                              public testing::WithParamInterface<FailureCase> { };

TEST_P(DestructorFailureTest, EndsOnlyThatElementsMethod)
{
    const FailureCase& row = GetParam();
    body = [&row](std::size_t run, vqArray_tag*) {
        if (run != 2)
            return;
        switch (row.raised) {
        case Raised::UserError:
            vqErrMsgIdAndTxt("t:boom", "%s", "It failed.");
        case Raised::Interrupt:
            throw Brennick::System::InterruptException();
        case Raised::DebugQuit:
            throw Brennick::System::DebugQuitException();
        case Raised::OutOfMemory:
            throw std::bad_alloc();
        }
    };
    vq::TemporaryScope temporaries;
    const int arraysOpen = vqsim::arrayListDepth();
    callDelete(liveObjects(3));

    EXPECT_EQ(runObjects(), expectedObjects()) << "the third element's method still runs";
    for (const COSInterfacePtr& object : objects)
        EXPECT_TRUE(object->isDestroyed());
    EXPECT_EQ(destructorDepth(), 0);
    EXPECT_EQ(vqsim::arrayListDepth(), arraysOpen);
    if (row.warns) {
        EXPECT_EQ(vqsim::warnings(),
            (std::vector<vqsim::Warning> { { "DOVRIK:class:DestructorError",
                "The following error occurred while executing the delete method of class 'H':\nIt "
                "failed." } }));
    } else {
        EXPECT_TRUE(vqsim::warnings().empty());
    }
}

// Out of memory ends the method as quietly as an interrupt: no warning, though other errors
// of delete methods become warnings.
INSTANTIATE_TEST_SUITE_P(Failures, DestructorFailureTest,
    testing::Values(FailureCase { "UserError", Raised::UserError, true },
        FailureCase { "Interrupt", Raised::Interrupt, false },
        FailureCase { "DebugQuit", Raised::DebugQuit, false },
        FailureCase { "OutOfMemory", Raised::OutOfMemory, false }),
    [](const testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

TEST_F(DestructorMethodTest, AnExceptionOfNoKnownKindPassesWithTheStateRestored)
{
    body = [](std::size_t, vqArray_tag*) { throw 42; };
    vq::TemporaryScope temporaries;
    const int modeBefore = vqsim::errorMode();
    const int arraysOpen = vqsim::arrayListDepth();
    vqArray_tag* array = liveObjects(1);
    EXPECT_THROW(callDelete(array), int);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(destructorDepth(), 0);
    EXPECT_EQ(vqsim::errorMode(), modeBefore);
    EXPECT_EQ(vqsim::arrayListDepth(), arraysOpen);
}

// Regression: the array handed to the method took its class from the cached type alone, and
// an array without one gave the method an array of no class.
TEST_F(DestructorMethodTest, AnArrayWithoutACachedTypeStillGivesTheMethodAnArrayOfItsClass)
{
    body = [this](std::size_t run, vqArray_tag* input) {
        if (run != 1)
            return;
        // The object is being destroyed now: asking again runs the method on it directly.
        vqArray_tag* uncached = vqCreateSharedDataCopy(input);
        vqSetCachedTypeIndex(uncached, 0);
        callDelete(uncached);
    };
    vq::TemporaryScope temporaries;
    callDelete(liveObjects(1));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].object, runs[0].object);
    EXPECT_EQ(runs[1].depth, 2);
    EXPECT_EQ(runs[1].dispatchedAs, "H");
}

TEST_F(DestructorMethodTest, ADeleteMethodTakesNoSealedAbstractOrStaticAttribute)
{
    const struct {
        const char* attribute;
        const char* message;
    } rows[] = {
        { "Sealed", "The delete method cannot be sealed." },
        { "Abstract", "The delete method cannot be abstract." },
        { "Static", "The delete method cannot be static." },
    };
    for (const auto& row : rows) {
        for (const char* value : { "true", "false" }) {
            SCOPED_TRACE(std::string(row.attribute) + " = " + value);
            writeClass("G",
                std::string("classdef G < handle\n    methods (") + row.attribute + " = " + value
                    + ")\n        function delete(obj)\n        end\n    end\nend\n");
            expectError<BadAttributeValueMsgException>("DOVRIK:class:BadAttributeValue",
                std::string("Invalid value for attribute '") + row.attribute + "' of 'G':\n" + row.message,
                [&] { load("G"); });
            COSClassI::removeClass(COSNameID("G"));
        }
    }
}

} // namespace
} // namespace tesk
