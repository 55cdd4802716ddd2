// The direct road of dot-indexing reads: a plain stored value handed out without get function,
// events or conversion, and the per-class, per-name decision that allows it.
#include <gtest/gtest.h>

#include <tesk/COSClient.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/PropertyAttributes.h"
#include "classfiles/MPropInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "host/omGetPropertyMetaDataArray.h"
#include "tests/host/IndexingFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using testsupport::ArrayPtr;
using testsupport::expectError;
using testsupport::number;
using testsupport::scalarOf;

// Plain has no get function, Got has one, and Secret is private, which gives one property for each
// way a read can go. The get.Got written here assigns nothing; its result comes from the body
// registered in SetUp.
constexpr const char* kStoredClass = R"(classdef R < handle
    properties
        Plain
        Got
    end
    properties (Access = private)
        Secret
    end
    methods
        function v = get.Got(obj)
        end
    end
end
)";

// All the bits the decision may set, used as a mask so that other bits of the record do not
// disturb the comparisons.
constexpr std::uint8_t kDecisionBits
    = PropertyAttributes::kDirectDecided | PropertyAttributes::kDirectRead | PropertyAttributes::kDirectWrite;

class DirectReadTest : public testsupport::IndexingTest {
protected:
    void SetUp() override
    {
        IndexingTest::SetUp();
        write("R.m", kStoredClass);
        // The registered body answers 8, a number no test stores, so reading 8 shows that the get
        // function ran.
        simclassfile::registerBody(
            "R/get.Got", [](int, vqArray_tag** outs, int, vqArray_tag**) { outs[0] = number(8); });
        cls = load("R");
        ASSERT_NE(cls, nullptr);
        object = scalarOfNew("R");
        // Refers to the single object inside the array, so that tests can set and read raw values
        // on it without going through indexing.
        instance = omGetArrayElement(object.get(), 0);
    }
    void TearDown() override
    {
        // Both references to the object are dropped before its class is removed, and the base
        // fixture is taken down last.
        instance = nullptr;
        object.reset();
        COSClassI::removeClass(COSNameID("R"));
        IndexingTest::TearDown();
    }
    MPropInfo* property(const char* name) const
    {
        return dynamic_cast<MPropInfo*>(cosiToProp(cls->getProperty(COSNameID(name))));
    }
    const vqArray_tag* stored(const char* name) const
    {
        // Gives the address of the array the object holds, without running a get function. Tests
        // compare it with the result of a read to tell sharing from copying.
        return pointerValue<const vqArray_tag*>(property(name)->getRawValue(instance));
    }
    /// The meta-data array the lookup of the interpreter would make for the name, kept by the test.
    ArrayPtr metaDataFor(const char* name) const
    {
        // The lookup passes on the property's attribute record. It makes no direct-read decision,
        // as the decision bits are still zero after this call.
        ArrayPtr array(omGetPropertyMetaDataArray(cls->getClassID(), COSNameID(name),
            cls->findPropertyAttributes(name), COSInterfacePtr(cls->getMetaObject())));
        vqSetArrayScope(array.get(), 0);
        return array;
    }
    /// The value read for the interpreter when it is a new array; null when it is the stored array
    /// itself, which stays the object's.
    ArrayPtr readForInterpreter(const vqArray_tag* metaData, bool useCaller) const
    {
        // The result has two kinds of ownership. If it is the array stored under one of the three
        // names, destroying it would take it away from the object, so null is returned; otherwise
        // it is a new array and the ArrayPtr takes it over.
        vqArray_tag* value = omGetPropertyValueForInterpreterIndexing(object.get(), 0, metaData, useCaller);
        for (const char* name : { "Plain", "Got", "Secret" }) {
            if (value == stored(name))
                return nullptr;
        }
        ArrayPtr owned(value);
        vqSetArrayScope(owned.get(), 0);
        return owned;
    }

    COSClassI* cls = nullptr;
    ArrayPtr object;
    COSInterfacePtr instance;
};

TEST_F(DirectReadTest, TheInterpreterGetsTheStoredArrayItselfAndTheSlotACopy)
{
    property("Plain")->setRawValue(instance, COSValue(number(5)));
    const ArrayPtr metaData = metaDataFor("Plain");

    EXPECT_EQ(
        omGetPropertyValueForInterpreterIndexing(object.get(), 0, metaData.get(), true), stored("Plain"));
    // The read above has already settled the decision for Plain, so this one measures the repeated
    // read, which must hand out the stored array without allocating.
    testsupport::expectNoAllocation(
        [&] { omGetPropertyValueForInterpreterIndexing(object.get(), 0, metaData.get(), true); });

    // The slots copy: the by-name one and the meta-data one alike.
    ArrayPtr copies[] = { readByName(object.get(), 0, "Plain"),
        ArrayPtr(omGetPropertyByMetaData(object.get(), metaData.get())) };
    for (const ArrayPtr& copy : copies) {
        EXPECT_NE(copy.get(), stored("Plain"));
        EXPECT_EQ(scalarOf(copy.get()), 5);
    }
}

TEST_F(DirectReadTest, AnArrayWithoutPropertyMetaDataIsRefused)
{
    // None of the three carries property meta data: a null pointer, an array of objects, and an
    // array that stands for a class.
    const ArrayPtr classArray(omCreateClassArray("R"));
    const vqArray_tag* const notMetaData[] = { nullptr, object.get(), classArray.get() };
    for (const vqArray_tag* array : notMetaData) {
        expectError<vq::ArrayException>("DOVRIK:vq:invalidArgument", "The array holds no property meta data.",
            [&] { omGetPropertyValueForInterpreterIndexing(object.get(), 0, array, true); });
    }
}

TEST_F(DirectReadTest, NothingStoredReadsAsAnEmptyDouble)
{
    // An empty COSValue leaves no array to share, so both roads must make a new 0-by-0 double.
    property("Plain")->setRawValue(instance, COSValue());
    ASSERT_EQ(stored("Plain"), nullptr);
    const ArrayPtr metaData = metaDataFor("Plain");
    ArrayPtr values[] = { readForInterpreter(metaData.get(), true), readByName(object.get(), 0, "Plain") };
    for (const ArrayPtr& value : values) {
        // Null from readForInterpreter would mean that a stored array was handed out. The check
        // also has to come before value is dereferenced below.
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->classID(), vqDoubleClass);
        EXPECT_EQ(vqGetM(value.get()), 0u);
        EXPECT_EQ(vqGetN(value.get()), 0u);
    }
}

TEST_F(DirectReadTest, WithoutTheCallerTheSystemReadsAPrivateProperty)
{
    property("Secret")->setRawValue(instance, COSValue(number(3)));
    const ArrayPtr metaData = metaDataFor("Secret");
    // The same meta data serves both calls and only the last argument differs. With false the
    // private property gives its stored array; with true the caller's access is checked and the
    // read is refused.
    EXPECT_EQ(
        omGetPropertyValueForInterpreterIndexing(object.get(), 0, metaData.get(), false), stored("Secret"));
    expectError<fl::except::IUserException>("DOVRIK:class:GetProhibited",
        "Getting the 'Secret' property of the 'R' class is not allowed.",
        [&] { readForInterpreter(metaData.get(), true); });
}

TEST_F(DirectReadTest, TheDirectDecisionIsMadeOncePerClassAndName)
{
    property("Plain")->setRawValue(instance, COSValue(number(5)));
    const ArrayPtr plain = metaDataFor("Plain");
    const ArrayPtr got = metaDataFor("Got");
    PropertyAttributes* plainRecord = cls->findPropertyAttributes("Plain");
    ASSERT_NE(plainRecord, nullptr);
    // Looking up the meta data has not decided anything yet; the first read does.
    EXPECT_EQ(plainRecord->bits & kDecisionBits, 0);

    readForInterpreter(plain.get(), true);
    // One read of Plain sets all three bits. Got ends with kDirectDecided alone, which records
    // that the question was answered and the answer was no.
    EXPECT_EQ(plainRecord->bits & kDecisionBits, kDecisionBits);
    EXPECT_EQ(scalarOf(readForInterpreter(got.get(), true).get()), 8) << "a get function is no direct read";
    EXPECT_EQ(cls->findPropertyAttributes("Got")->bits & kDecisionBits, PropertyAttributes::kDirectDecided);

    // The stored answer is the one taken: without direct write the stored array is not shared.
    plainRecord->bits &= static_cast<std::uint8_t>(~PropertyAttributes::kDirectWrite);
    const ArrayPtr copy = readForInterpreter(plain.get(), true);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(scalarOf(copy.get()), 5);

    // A rebuilt class decides again.
    cls->updateClass();
    // The record is looked up again after the update instead of being reached through plainRecord.
    // Its bits are back to zero, so the next read has to decide anew.
    ASSERT_EQ(cls->findPropertyAttributes("Plain")->bits & kDecisionBits, 0);
    readForInterpreter(plain.get(), true);
    EXPECT_EQ(cls->findPropertyAttributes("Plain")->bits & kDecisionBits, kDecisionBits);
}

} // namespace
} // namespace tesk
