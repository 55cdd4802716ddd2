// The built-in handlers behind the language's meta-class expressions and its object test: what
// they give for names and values, and how they refuse wrong argument counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskMetaClassHandlers.h>
#include <vq/vq.h>

#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using Handler = void (*)(int, vqArray_tag**, int, const vqArray_tag**);

class MetaClassRowsTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        mdsim::setObjectSystem(&objectSystem);
        cls = addGlobal(new classtest::TestClassInfo("Rowed", &record));
    }

    /// Output 1 of the handler called with the inputs and one output.
    static vqArray_tag* call(Handler handler, std::vector<const vqArray_tag*> inputs)
    {
        vqArray_tag* output = nullptr;
        handler(1, &output, static_cast<int>(inputs.size()), inputs.data());
        return output;
    }

    void TearDown() override
    {
        mdsim::setObjectSystem(nullptr);
        ClassTestBase::TearDown();
    }

    static void expectEmptyMetaClassArray(const vqArray_tag* array)
    {
        ASSERT_TRUE(teskIsTESK(array));
        EXPECT_EQ(vqGetM(array), 0u);
        EXPECT_EQ(vqGetN(array), 0u);
        EXPECT_TRUE(vqIsA(array, "meta.class"));
    }

    vq::TemporaryScope temporaries;
    // The class name of an empty object array is the object system's.
    mdsim::DispatcherScope scope;
    sim::RecordingObjectSystem objectSystem;
    classtest::ClassRecord record;
    COSClassI* cls = nullptr;
};

TEST_F(MetaClassRowsTest, WithoutInitGivesTheMetaObjectUnbuiltTheOtherRowsBuildTheClass)
{
    vqArray_tag* unbuilt = call(teskMetaClassWithoutInit, { vqCreateString("Rowed") });
    EXPECT_EQ(record.initializeCalls, 0);
    ASSERT_TRUE(vqIsScalar(unbuilt));
    EXPECT_EQ(omGetArrayElement(unbuilt, 0), cls->getMetaObject());

    vqArray_tag* built = call(teskMetaClass, { vqCreateString("Rowed") });
    EXPECT_EQ(record.initializeCalls, 1);
    ASSERT_TRUE(vqIsScalar(built));
    EXPECT_EQ(omGetArrayElement(built, 0), cls->getMetaObject());

    vqArray_tag* ofValue = call(teskMetaClassUser, { omCreateTESKScalar(cls->createInstance()) });
    ASSERT_TRUE(vqIsScalar(ofValue));
    EXPECT_EQ(omGetArrayElement(ofValue, 0), cls->getMetaObject());
}

TEST_F(MetaClassRowsTest, ANameThatIsNoClassGivesAnEmptyMetaClassArray)
{
    for (Handler handler : { teskMetaClass, teskMetaClassWithoutInit }) {
        expectEmptyMetaClassArray(call(handler, { vqCreateString("NoSuchRowedClass") }));
        expectEmptyMetaClassArray(call(handler, { vqCreateString("") }));
    }
    // A value of a class outside this system.
    expectEmptyMetaClassArray(call(teskMetaClassUser, { vqCreateString("Rowed") }));
}

TEST_F(MetaClassRowsTest, WrongArgumentCountsAreRefusedBeforeAnyInputIsRead)
{
    struct Case {
        const char* row;
        Handler handler;
        int outputs;
        int inputs;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        { "meta class of a value", teskMetaClassUser, 2, 1, "DOVRIK:maxlhs", "Too many output arguments." },
        { "meta class of a value", teskMetaClassUser, 1, 2, "DOVRIK:maxrhs", "Too many input arguments." },
        { "meta class of a value", teskMetaClassUser, 1, 0, "DOVRIK:minrhs", "Not enough input arguments." },
        { "meta class of a value", teskMetaClassUser, 2, 0, "DOVRIK:maxlhs", "Too many output arguments." },
        { "object test", teskIsObject, 2, 1, "DOVRIK:maxlhs", "Too many output arguments." },
        { "object test", teskIsObject, 1, 2, "DOVRIK:maxrhs", "Too many input arguments." },
        { "object test", teskIsObject, 1, 0, "DOVRIK:minrhs", "Not enough input arguments." },
        // Generated code always passes the name, but "?" attribute texts reach these from any
        // expression: with no input they used to read past the input vector.
        { "meta class", teskMetaClass, 1, 0, "DOVRIK:minrhs", "Not enough input arguments." },
        { "meta class without init", teskMetaClassWithoutInit, 1, 0, "DOVRIK:minrhs",
            "Not enough input arguments." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + ", " + std::to_string(c.outputs) + " out, "
            + std::to_string(c.inputs) + " in");
        // Only as many inputs as the count says exist.
        std::vector<const vqArray_tag*> inputs(static_cast<std::size_t>(c.inputs), vqCreateString("Rowed"));
        vqArray_tag* outputs[2] = {};
        testsupport::expectError<fl::except::IUserException>(
            c.id, c.message, [&] { c.handler(c.outputs, outputs, c.inputs, inputs.data()); });
        EXPECT_EQ(outputs[0], nullptr);
    }
    EXPECT_EQ(record.initializeCalls, 0);
}

TEST_F(MetaClassRowsTest, ObjectTestIsTrueForObjectArraysOfAnySize)
{
    struct Case {
        const char* what;
        const vqArray_tag* value;
        bool isObject;
    };
    const Case cases[] = {
        { "number", vqCreateDoubleMatrix(1, 1, vqReal), false },
        { "text", vqCreateString("Rowed"), false },
        { "empty object array", omCreateTESKEmpty(cls->getClassID()), true },
        { "object", omCreateTESKScalar(cls->createInstance()), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vqArray_tag* answer = call(teskIsObject, { c.value });
        ASSERT_TRUE(vqIsScalar(answer));
        ASSERT_EQ(answer->classID(), vqLogicalClass);
        EXPECT_EQ(vqGetLogicals(answer)[0], c.isObject);
    }
}

} // namespace
} // namespace tesk
