// The types start-up makes for the access attributes and the connectivity of classes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/MemberAccess.h>
#include <tesk/TypedAndDimensionedArrayType.h>
#include <vq/vq.h>

namespace tesk {
namespace {

// One enumerated type and the elements expected of it, as pairs of stored word and name in the
// order the type lists them.
struct EnumCase {
    const char* typeName;
    std::vector<std::pair<std::uint64_t, std::string>> elements;
};

TEST(SchemaTypesTest, EachEnumeratedTypeHoldsItsNamesInOrderOverUint32)
{
    // The words are written out because they are not simply positions: "MemberAccess" goes from 3
    // to 5, so "none" is the fifth element but has the word 5, and a listing that included 4 would
    // fail.
    const EnumCase cases[] = {
        { "MemberAccess",
            { { 0, "public" }, { 1, "protected" }, { 2, "private" }, { 3, "immutable" }, { 5, "none" } } },
        { "ClassAccess", { { 0, "public" }, { 1, "protected" } } },
        { "connectivity", { { 0, "none" }, { 1, "list" }, { 2, "leaf" }, { 3, "tree" } } },
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE(c.typeName);
        const COSDataTypePtr typePtr(c.typeName);
        COSDataType* type = COSDataTypePtrHelper().getObject(typePtr);
        EnumerationType* names = EnumerationType::get(typePtr);
        // Both lookups are checked before use, since the type gives the values and the enumeration
        // gives their names.
        ASSERT_NE(type, nullptr);
        ASSERT_NE(names, nullptr);
        EXPECT_STREQ(type->getDeclarationName(), "uint32_t");

        std::vector<std::pair<std::uint64_t, std::string>> listed;
        for (Enumeration<COSValue> all = type->getPossibleValues(); all.hasMoreElements();) {
            const COSValue value = all.nextElement();
            // A value without a name gives null, which must not reach std::string; the placeholder
            // turns it into an ordinary mismatch in the comparison below.
            const char* name = names->getEnumString(value);
            listed.emplace_back(value.word(), name ? name : "(none)");
        }
        EXPECT_EQ(listed, c.elements);
    }
    EXPECT_EQ(
        EnumerationType::get(COSDataTypePtr("MemberAccess"))->getEnumString(COSValue::fromWord(4)), nullptr)
        << "the listed-classes level has no name";
}

TEST(SchemaTypesTest, AccessNamesConvertFromArraysAfterStartUp)
{
    vq::TemporaryScope temporaries;
    COSTypeConversion* memberAccess
        = COSTypeRepository::getConversion(COSNameID("any"), COSNameID("MemberAccess"));
    // A missing conversion comes back as null, so this stops the test before the pointer is used.
    ASSERT_NE(memberAccess, nullptr);
    EXPECT_EQ(memberAccess->from(COSValue(vqCreateString("none"))).word(), 5u);

    // "ExtendedMemberAccess" reads its level names through "MemberAccess".
    COSDataType* extended = COSDataTypePtrHelper().getObject(COSDataTypePtr("ExtendedMemberAccess"));
    COSTypeConversion* extendedConversion
        = COSTypeRepository::getConversion(COSNameID("any"), COSNameID("ExtendedMemberAccess"));
    ASSERT_NE(extended, nullptr);
    ASSERT_NE(extendedConversion, nullptr);
    // The converted value is a pointer to a record, so the access level has to be read before the
    // type destroys it below.
    const COSValue record = extendedConversion->from(COSValue(vqCreateString("private")));
    EXPECT_EQ(pointerValue<const ExtendedMemberAccess*>(record)->access, kPrivateAccess);
    extended->destroy(record);
}

TEST(SchemaTypesTest, TheMetaClassesHaveTheirArrayTypesInTheMetaPackage)
{
    for (const char* metaClass : { "meta.type", "meta.MetaData", "meta.event", "meta.method", "meta.property",
             "meta.class", "meta.package", "meta.DynamicProperty" }) {
        // Drops the five characters of "meta.", so "meta.type" with " scalar" is looked up as
        // "meta.type scalar" while the type's own name is "type scalar".
        const std::string shortName = std::string(metaClass).substr(5);
        for (const char* suffix : { "", " scalar", " vector", " matrix" }) {
            const std::string name = std::string(metaClass) + suffix;
            SCOPED_TRACE(name);
            const COSDataTypePtr found(name.c_str());
            // The cast gives null both for a type that is not found and for one of another kind,
            // so the one assertion below covers both.
            const auto* type
                = dynamic_cast<const TypedAndDimensionedArrayType*>(COSDataTypePtrHelper().getObject(found));
            ASSERT_NE(type, nullptr);
            EXPECT_EQ(found.getID(), COSNameID(name.c_str()));
            EXPECT_EQ(type->getName(), shortName + suffix);
            EXPECT_EQ(type->getElementClass(), COSNameID(metaClass));
            EXPECT_FALSE(COSDataTypePtr((shortName + suffix).c_str())) << "nothing global";
        }
    }
}

} // namespace
} // namespace tesk
