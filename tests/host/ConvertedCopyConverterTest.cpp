// Converting objects to another class through the class's method named after that class.
#include "tests/classes/MethodCallSupport.h"

#include "tests/host/OpaqueTable.h"
#include <functional>

#include <dispatcher/Mdispatcher.h>

#include "platform/sim/RecordingObjectSystem.h"

namespace calltest {
namespace {

using testsupport::Held;
using testsupport::table;

/// "Conv" converts to double through its method "double", which runs the test's body, and to the
/// class "Target" through its method "Target"; "Plain" has no converter.
class ConvertedCopyConverterTest : public MethodCallTestBase {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and the classes are defined only after it, through
        // defineClass.
        MethodCallTestBase::SetUp();
        Shape converter { "double" };
        // The lambda captures this, not a copy of the body, so a test can set body after SetUp and
        // change it between conversions. When no body is set, or the body answers null, outputs[0]
        // stays as it was and the method gives no result.
        converter.body = [this](const COSClient*, int&, COSValue* outputs, int, const COSValue*) {
            modeInside = vqsim::errorMode();
            if (vqArray_tag* result = body ? body() : nullptr) {
                vqSetArrayScope(result, 0);
                outputs[0] = COSValue(result);
            }
        };
        Shape toTarget { "Target" };
        // target is still null when this lambda is written. It is read through this when the
        // method runs, by which time the assignment below has been made.
        toTarget.body = [this](const COSClient*, int&, COSValue* outputs, int, const COSValue*) {
            vqArray_tag* result = omCreateCOSInterfaceScalar(target->getInstanceInterface());
            vqSetArrayScope(result, 0);
            outputs[0] = COSValue(result);
        };
        target = defineClass("Target", {});
        conv = defineClass("Conv", { {}, { converter, toTarget } });
        plain = defineClass("Plain", { {}, { { "other" } } });
    }
    COSClassI* conv = nullptr;
    COSClassI* target = nullptr;
    COSClassI* plain = nullptr;
    std::function<vqArray_tag*()> body;
    // A start value that is neither 0 nor 3, the two modes the test looks for, so finding 0 here
    // proves that the converter body really ran.
    int modeInside = -7;
};

TEST_F(ConvertedCopyConverterTest, TheConverterMethodsResultIsTheConversionWhenOfTheTargetClass)
{
    struct Case {
        const char* name;
        std::function<vqArray_tag*()> body;
        bool converts;
    };
    // The three bodies cover a result of the wanted class, a raised error and a result of another
    // class. The error lambda needs its written return type because it has no return statement to
    // deduce one from.
    const Case cases[] = {
        { "a double", [] { return vqsim::dbl(5); }, true },
        { "an error", []() -> vqArray_tag* { vqErrMsgIdAndTxt("t:noConversion", "No."); }, false },
        { "text", [] { return vqCreateString("five"); }, false },
    };
    Held objects { omCreateCOSInterfaceScalar(conv->getInstanceInterface()) };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        body = k.body;
        modeInside = -7;
        // Mode 3 is set so that a change is visible: the converter must see 0, and 3 must be back
        // once the call returns. The mode found here is kept in before and put back further down.
        const int before = vqSetErrorMode(3);
        // Counted while the source object already exists, so a successful conversion leaves
        // exactly one array more and a refused one leaves the same number.
        const long live = vqsim::liveArrays();
        const int depth = vqsim::arrayListDepth();
        vqArray_tag* converted = table().createConvertedCopy(objects.array, vqDoubleClass);
        // Failures of the converter are asked for quietly and leave nothing behind.
        EXPECT_EQ(modeInside, 0);
        EXPECT_EQ(vqsim::errorMode(), 3);
        EXPECT_EQ(vqsim::arrayListDepth(), depth);
        // Put back ahead of the ASSERT below, which would leave the test at once and let mode 3
        // reach the tests after it.
        vqSetErrorMode(before);
        if (k.converts) {
            ASSERT_NE(converted, nullptr);
            EXPECT_EQ(vqGetClassName(converted), std::string("double"));
            EXPECT_EQ(valueOf(converted), 5);
            EXPECT_EQ(vqsim::liveArrays(), live + 1);
            vqDestroyArray(converted);
        } else {
            EXPECT_EQ(converted, nullptr);
            EXPECT_EQ(vqsim::liveArrays(), live);
        }
    }
}

TEST_F(ConvertedCopyConverterTest, WithoutAConverterNothingConverts)
{
    Held objects { omCreateCOSInterfaceScalar(plain->getInstanceInterface()) };
    Held convertible { omCreateCOSInterfaceScalar(conv->getInstanceInterface()) };
    // The body would convert successfully if it were called, so the null answers below come from
    // the choice of converter and not from a failing one.
    body = [] { return vqsim::dbl(5); };
    const long live = vqsim::liveArrays();
    EXPECT_EQ(table().createConvertedCopy(objects.array, vqDoubleClass), nullptr);
    // A class ID no class answers to, and cells, name no converter.
    EXPECT_EQ(table().createConvertedCopy(convertible.array, vqCellClass), nullptr);
    EXPECT_EQ(table().createConvertedCopy(convertible.array, 40), nullptr);
    EXPECT_EQ(vqsim::liveArrays(), live);
    EXPECT_TRUE(calls().empty());
}

TEST_F(ConvertedCopyConverterTest, ATargetAboveTheArrayLibrarysClassesIsNamedByTheObjectSystem)
{
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem objectSystem;
    mdsim::setObjectSystem(&objectSystem);
    const int targetIndex = objectSystem.setTypeIdx("Target");
    Held objects { omCreateCOSInterfaceScalar(conv->getInstanceInterface()) };
    Held converted { table().createConvertedCopy(objects.array, targetIndex) };
    EXPECT_EQ(omGetHomogeneousClass(converted.array, false), target);
    // To its own class, with no method of that name, nothing converts.
    EXPECT_EQ(table().createConvertedCopy(objects.array, objectSystem.setTypeIdx("Conv")), nullptr);
    EXPECT_EQ(table().createConvertedCopy(objects.array, 100), nullptr);
    // The simulator holds the address of a local object, so it is given null before that object
    // goes out of scope.
    mdsim::setObjectSystem(nullptr);
}

} // namespace
} // namespace calltest
