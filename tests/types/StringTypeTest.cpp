// The "string" type: equality with null as "", the extra comparisons, sizes
// and copies that own their characters.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/teskInitStandardTypesAndConversions.h>
#include <ut/ut.h>

namespace tesk {
namespace {

// Null is passed through as well as text, which lets the tables below exercise the null string.
COSValue text(const char* t)
{
    return COSValue(t);
}

class StringTypeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lookup by name on the next line relies on the standard types being registered, so
        // this call comes first.
        teskInitStandardTypesAndConversions();
        pointer_ = COSDataTypePtr("string");
        type_ = COSDataTypePtrHelper().getObject(pointer_);
        ASSERT_NE(type_, nullptr);
    }

    // Held next to the raw type_ because the meta object behind this pointer is what gives access
    // to the type.
    COSDataTypePtr pointer_;
    COSDataType* type_ = nullptr;
};

// Each row runs through isEqual, compare and the case-insensitive probe, so the three answers are
// checked against the same pair of texts.
TEST_F(StringTypeTest, ComparisonsTreatNullAsEmptyAndHaveNoOrder)
{
    CaseInsensitiveComparison* caseless = CaseInsensitiveComparison::get(pointer_);
    ASSERT_NE(caseless, nullptr);
    struct Case {
        const char* a;
        const char* b;
        bool equal;
        bool caselessMatch;
    };
    static const Case kCases[] = {
        { nullptr, "", true, true },
        { nullptr, nullptr, true, true },
        { "Name", "name", false, true },
        { "Name", "Name", true, true },
        { "abc", "abd", false, false },
        { "b", "a", false, false },
        { "", "x", false, false },
    };
    for (const Case& c : kCases) {
        // The null check is needed because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.a ? c.a : "<null>") + " / " + (c.b ? c.b : "<null>"));
        EXPECT_EQ(type_->isEqual(text(c.a), text(c.b)), c.equal);
        // A difference is reported as 2 and never as less or greater: "abc" against "abd" and "b"
        // against "a" both give 2, so a caller cannot sort by this result.
        EXPECT_EQ(type_->compare(text(c.a), text(c.b)), c.equal ? 0 : 2);
        EXPECT_EQ(caseless->isCaseInsensitiveMatch(text(c.a), text(c.b)), c.caselessMatch);
    }
}

TEST_F(StringTypeTest, RegexpMatchesTheValueAgainstThePattern)
{
    RegexpComparison* regexp = RegexpComparison::get(pointer_);
    ASSERT_NE(regexp, nullptr);
    EXPECT_TRUE(regexp->isRegexpMatch(text("Position"), text("^Pos")));
    EXPECT_TRUE(regexp->isRegexpMatch(text("Position"), text("it"))); // found anywhere
    EXPECT_FALSE(regexp->isRegexpMatch(text("Position"), text("^it")));
    EXPECT_FALSE(regexp->isRegexpMatch(text("^Pos"), text("Position"))) << "value first, pattern second";
    EXPECT_TRUE(regexp->isRegexpMatch(text(nullptr), text("^$")));
    // An unclosed group is an invalid pattern, which raises an exception and is not reported as a
    // plain mismatch.
    EXPECT_THROW(regexp->isRegexpMatch(text("a"), text("(")), std::invalid_argument);
    EXPECT_EQ(ArrayType::get(pointer_), nullptr);
}

TEST_F(StringTypeTest, ReportsItsLayout)
{
    EXPECT_STREQ(type_->getDeclarationName(), "char *");
    EXPECT_EQ(type_->getStorageType(), kPointerStorage);
    EXPECT_STREQ(type_->getCategoryName(), "Fundamental");
    // The fixed size is 0 because the length varies by value. getValueSizeInBytes counts the
    // characters and the terminator: "abc" gives 3 + 1 = 4, and null counts as "", giving 1.
    EXPECT_EQ(type_->getSizeInBits(), 0);
    EXPECT_EQ(type_->getDescription(), nullptr);
    EXPECT_TRUE(type_->getDefaultValue().isZero());
    EXPECT_EQ(type_->getQafFormat(), 0);
    EXPECT_EQ(type_->getValueSizeInBytes(text("abc")), 4u);
    EXPECT_EQ(type_->getValueSizeInBytes(text(nullptr)), 1u);
}

TEST_F(StringTypeTest, CopiesOwnTheirCharacters)
{
    const long before = utsim::liveBlocks();
    COSValue source = type_->copy(text("Red"));
    COSValue copy = type_->copyInternal(source);
    // This has to stop the test on failure: with a shared buffer, the read after destroy(source)
    // would touch released characters.
    ASSERT_NE(pointerValue<const char*>(copy), pointerValue<const char*>(source));
    type_->destroy(source);
    EXPECT_STREQ(pointerValue<const char*>(copy), "Red");
    type_->destroyInternal(copy);
    // Both copies are gone here, one through destroy and one through destroyInternal, so the block
    // count must be back at its starting value.
    EXPECT_EQ(utsim::liveBlocks(), before);

    EXPECT_TRUE(type_->copy(COSValue()).isZero()) << "null stays null";
    EXPECT_NO_THROW(type_->destroy(COSValue()));

    utsim::failAllocationAfter(1);
    EXPECT_THROW(type_->copy(text("Red")), COSOutOfMemoryException);
    utsim::failAllocationAfter(0);
}

} // namespace
} // namespace tesk
