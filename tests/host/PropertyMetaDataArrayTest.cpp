// Property meta-data arrays across the life of their class: rebuilt, removed, entered again.
#include <gtest/gtest.h>

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/OpaqueMetaData.h"
#include "classes/OpaquePropertyMetaData.h"
#include "classes/omObjectArrayI.h"
#include "host/omGetPropertyMetaDataArray.h"
#include "host/omLookupPropertyMetaData.h"
#include "tests/classes/PropertyTestSupport.h"
#include "tests/host/IndexingFixture.h"

namespace tesk {
namespace {

using Array = testsupport::ArrayPtr;

// Checks that an array holding a property's meta data stays readable when its class is rebuilt,
// removed or defined again. The fixture defines class C with properties P and Q and keeps a class
// array for it, and the tests get most of their arrays from that class array through lookup. They
// then change the class and read the array again with omGetPropertyMetaDataFromArray, comparing
// the record they get with the class as it now stands.
class PropertyMetaDataArrayTest : public proptest::PropertyTestBase {
protected:
    void SetUp() override
    {
        PropertyTestBase::SetUp();
        define("C", { {}, { { "P" }, { "Q" } } });
        cls = classtest::classOf("C");
        classArray.reset(omCreateClassArray("C"));
        ASSERT_TRUE(classArray);
    }

    /// The kept answer of a lookup through the class array: the way the interpreter gets one.
    Array lookup(const char* name) const { return Array(omLookupPropertyMetaData(classArray.get(), name)); }

    // Not owned, and stale once removeClass has run on C, so the tests that remove the class fetch
    // it again with classOf and never go through this pointer afterwards.
    COSClassI* cls = nullptr;
    Array classArray;
};

TEST_F(PropertyMetaDataArrayTest, AnArrayMadeBeforeTheClassIsRebuiltReadsBackWithTheNewRecord)
{
    Array made = lookup("P");
    // A second header over the same data, made before the rebuild, to show later that a refresh
    // through one header reaches the other.
    Array shared(vqCreateSharedDataCopy(made.get()));
    // Kept so that the check after updateClass proves the generation moved; without that change
    // the later comparisons would pass on the old record.
    const std::uint32_t before = cls->getGeneration();
    ASSERT_EQ(before, omGetPropertyMetaDataFromArray(made.get())->getUpdateCount());

    cls->updateClass();
    ASSERT_NE(before, cls->getGeneration());
    OpaquePropertyMetaData* current = omGetPropertyMetaDataFromArray(made.get());
    ASSERT_NE(nullptr, current);
    EXPECT_EQ(cls, current->getClass());
    EXPECT_EQ(cls->getGeneration(), current->getUpdateCount());
    EXPECT_EQ(cls->findPropertyAttributes("P"), current->getAttributes());
    EXPECT_STREQ("C", current->getNameID().getText());
    EXPECT_STREQ("P", current->getPropertyNameID().getText());
    // Every header of the array sees the new meta data; none keeps the deleted one.
    EXPECT_EQ(current, OpaquePropertyMetaData::from(shared.get()));
    // The check with from() has to come first: it looks at the shared header before this call has
    // had a chance to refresh it.
    EXPECT_EQ(current, omGetPropertyMetaDataFromArray(shared.get()));
}

TEST_F(PropertyMetaDataArrayTest, ArraysOfOneClassAndPropertyAreEqualWhenEverMade)
{
    Array early = lookup("P");
    cls->updateClass();
    Array late = lookup("P");
    Array other = lookup("Q");
    // This array was made before the rebuild and late after it, so equality has to rest on class
    // and property, not on when each was made.
    OpaqueMetaData* p = omGetPropertyMetaDataFromArray(early.get());
    EXPECT_TRUE(p->isEqual(omGetPropertyMetaDataFromArray(late.get())));
    EXPECT_FALSE(p->isEqual(omGetPropertyMetaDataFromArray(other.get())));
    // The class's own meta data names the class but no property.
    EXPECT_FALSE(p->isEqual(metaDataOf(classArray.get())));
}

TEST_F(PropertyMetaDataArrayTest, OnceTheClassIsGoneTheArrayNamesNoClassOrRecord)
{
    Array made = lookup("P");
    classArray.reset();
    COSClassI::removeClass(COSNameID("C"));
    ASSERT_EQ(nullptr, classtest::classOf("C"));

    OpaquePropertyMetaData* gone = omGetPropertyMetaDataFromArray(made.get());
    ASSERT_NE(nullptr, gone);
    EXPECT_EQ(nullptr, gone->getClass());
    EXPECT_EQ(nullptr, gone->getAttributes());
    EXPECT_FALSE(gone->getClassInterface());
    EXPECT_EQ(0u, gone->getUpdateCount());
    EXPECT_STREQ("P", gone->getPropertyNameID().getText());
    // A second read gives the same record, so a missing class does not cause a new one to be made
    // on each read.
    EXPECT_EQ(gone, omGetPropertyMetaDataFromArray(made.get()));
}

TEST_F(PropertyMetaDataArrayTest, AClassEnteredAgainUnderTheNameIsFoundOnTheNextRead)
{
    Array made = lookup("Q");
    classArray.reset();
    COSClassI::removeClass(COSNameID("C"));
    define("C", { {}, { { "Q" } } });
    COSClassI* again = classtest::classOf("C");
    omInitClass(again, true);

    OpaquePropertyMetaData* current = omGetPropertyMetaDataFromArray(made.get());
    EXPECT_EQ(again, current->getClass());
    EXPECT_EQ(again->findPropertyAttributes("Q"), current->getAttributes());
    // The equality above would also hold if both sides were null, so this rules that out.
    EXPECT_NE(nullptr, current->getAttributes());
}

TEST_F(PropertyMetaDataArrayTest, ArraysHoldingNoPropertyMetaDataGiveNull)
{
    Array number(vqCreateLogicalScalar(true));
    Array objects(omCreateTESKMatrix(1, 1, COSNameID("C")));
    EXPECT_EQ(nullptr, omGetPropertyMetaDataFromArray(nullptr));
    EXPECT_EQ(nullptr, omGetPropertyMetaDataFromArray(number.get()));
    EXPECT_EQ(nullptr, omGetPropertyMetaDataFromArray(objects.get()));
    EXPECT_EQ(nullptr, omGetPropertyMetaDataFromArray(classArray.get()));
    // Made without a class interface: nothing to refresh against.
    Array dynamic(omGetPropertyMetaDataArray(COSNameID("C"), COSNameID("D"), nullptr, nullptr));
    OpaquePropertyMetaData* plain = omGetPropertyMetaDataFromArray(dynamic.get());
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(nullptr, plain->getClass());
    cls->updateClass();
    // The record carries the name C but no class pointer, so updating C must leave the very same
    // record in place.
    EXPECT_EQ(plain, omGetPropertyMetaDataFromArray(dynamic.get()));
}

} // namespace
} // namespace tesk
