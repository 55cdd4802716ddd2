// Built-in property descriptions: the flag word and its attribute answers,
// the factory default's life, the description text, the value-walking
// defaults they keep, and the DefiningClass property of member meta objects.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/COSPropT.h"
#include "meta/ClassMemberContainerPI.h"
#include "meta/SchemaBootStrapPackage.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

constexpr std::uint64_t kDefaultWord = 41;
constexpr std::uint64_t kInternalOffset = 1000;

/// Records the internal copies and releases it is asked for; its internal
/// copy is a different word from the value, so a plain copy would show.
class ProbeType : public sim::TestDataType {
public:
    ProbeType(const char* name, bool arrayType = false, bool holdsObjects = false)
        : TestDataType(name, nullptr, arrayType ? kPointerStorage : kInt64Storage)
        , arrayType_(arrayType)
        , holdsObjects_(holdsObjects)
    {
    }

    mutable std::vector<std::uint64_t> internalCopies;
    mutable std::vector<std::uint64_t> internalDestroys;
    std::vector<std::uint64_t> interfaceQueries;
    std::vector<COSInterface*> heldObjects;

    COSValue getDefaultValue() const override { return COSValue::fromWord(kDefaultWord); }
    COSValue copyInternal(COSValue value) const override
    {
        internalCopies.push_back(value.word());
        return COSValue::fromWord(value.word() + kInternalOffset);
    }
    void destroyInternal(COSValue value) const override { internalDestroys.push_back(value.word()); }
    bool canContainInterfaces() override { return holdsObjects_; }
    bool isDOVRIKArrayType() const override { return arrayType_; }
    Enumeration<COSInterface*> getInterfaces(COSValue value) override
    {
        interfaceQueries.push_back(value.word());
        return Enumeration<COSInterface*>(new VectorEnum<COSInterface*>(heldObjects));
    }

private:
    bool arrayType_;
    bool holdsObjects_;
};

/// A built-in property whose value is one word the test sets; reading can be
/// made to fail with a user error.
class WordProp : public COSPropT {
public:
    using COSPropT::COSPropT;

    COSValue value;
    bool failOnGet = false;
    int releases = 0;

    COSNameID classID() const { return getClassID(); }
    COSValue getValue(COSInterface*) override
    {
        if (failOnGet)
            throw COSOutOfMemoryException();
        return value;
    }
    void setValue(COSInterface*, COSValue v) override { value = v; }
    void releaseValue(COSInterface*, COSValue) override { ++releases; }
};

/// Makes a fresh temporary array on every read, as computed properties do.
class FreshArrayProp : public COSPropT {
public:
    using COSPropT::COSPropT;
    COSValue getValue(COSInterface*) override { return COSValue(vqCreateDoubleMatrix(2, 2, vqReal)); }
    void setValue(COSInterface*, COSValue) override { }
    void releaseValue(COSInterface*, COSValue value) override
    {
        vqDestroyArray(pointerValue<vqArray_tag*>(value));
    }
};

class PropTTest : public testsupport::RegistryTest {
protected:
    /// Registers a probe type under the name and returns it (the repository owns it).
    static ProbeType* registerType(const char* name, bool arrayType = false, bool holdsObjects = false)
    {
        auto* type = new ProbeType(name, arrayType, holdsObjects);
        COSTypeRepository::addGlobalType(type);
        return type;
    }

    template <typename Prop = WordProp>
    static Prop* makeProp(const char* typeName, unsigned flags, const char* description = nullptr)
    {
        return new Prop(COSNameID("Owner"), COSNameID("Level"), COSDataTypePtr(typeName), kProtectedAccess,
            kPrivateAccess, flags, description);
    }
};

using metatest::attributeAnswers;
using metatest::bitsOf;

TEST_F(PropTTest, EachAttributeQueryReadsExactlyItsOwnBit)
{
    registerType("probe");
    std::vector<std::uint32_t> words = { 0x0000, 0x0BCE, 0x2820, 0x3FFF, 0xFFFFC000u };
    for (int bit = 0; bit < 15; ++bit)
        words.push_back(1u << bit);
    for (std::uint32_t word : words) {
        SCOPED_TRACE(testing::Message() << "flags 0x" << std::hex << word);
        std::unique_ptr<WordProp> prop(makeProp("probe", word));
        EXPECT_EQ(attributeAnswers(*prop), bitsOf(word));
        EXPECT_FALSE(prop->isGrandfathered());
    }
}

TEST_F(PropTTest, ObjectsBitAloneDecidesWhetherTheTypeIsAsked)
{
    registerType("holder", false, true);
    registerType("plain", false, false);
    struct Case {
        const char* type;
        std::uint32_t flags;
        bool expected;
    } const cases[] = {
        { "holder", 0x0000, true },
        // Dependent and static do not keep a built-in property from asking.
        { "holder", COSPropT::kDependent | COSPropT::kStatic, true },
        { "holder", COSPropT::kHoldsNoInterfaces, false },
        { "plain", 0x0000, false },
        { "no such type", 0x0000, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " 0x" << std::hex << c.flags);
        std::unique_ptr<WordProp> prop(makeProp(c.type, c.flags));
        EXPECT_EQ(prop->canContainInterfaces(), c.expected);
    }
}

TEST_F(PropTTest, FactoryDefaultIsTheInternalCopyAndGoesWithTheProperty)
{
    ProbeType* type = registerType("probe");
    WordProp* prop = makeProp("probe", 0x0BCE);
    ASSERT_EQ(type->internalCopies, std::vector<std::uint64_t> { kDefaultWord });
    EXPECT_EQ(prop->getFactoryDefault().word(), kDefaultWord + kInternalOffset);
    EXPECT_TRUE(type->internalDestroys.empty());
    EXPECT_EQ(type->copies, 0);

    delete prop;
    EXPECT_EQ(type->internalDestroys, std::vector<std::uint64_t> { kDefaultWord + kInternalOffset });
    EXPECT_EQ(type->internalCopies.size(), 1u);
}

TEST_F(PropTTest, WithoutATypeTheDefaultIsZero)
{
    std::unique_ptr<WordProp> prop(makeProp("no such type", 0));
    EXPECT_FALSE(prop->getDataType());
    EXPECT_TRUE(prop->getFactoryDefault().isZero());
}

TEST_F(PropTTest, StoredValuesAnswerInConstructorOrder)
{
    ProbeType* type = registerType("probe");
    std::unique_ptr<WordProp> prop(makeProp("probe", 0));
    EXPECT_STREQ(prop->getName(), "Level");
    EXPECT_EQ(prop->classID(), COSNameID("Owner"));
    EXPECT_EQ(COSDataTypePtrHelper().getObject(prop->getDataType()), type);
    EXPECT_EQ(prop->getMemberGetAccess(), kProtectedAccess);
    EXPECT_EQ(prop->getMemberSetAccess(), kPrivateAccess);
    EXPECT_EQ(prop->getExtendedGetAccess(), ExtendedMemberAccess(kProtectedAccess));
    EXPECT_EQ(prop->getExtendedSetAccess(), ExtendedMemberAccess(kPrivateAccess));
    EXPECT_EQ(prop->getDetailedDescription(), nullptr);
    EXPECT_EQ(prop->getGrandfatheredProp(7.5), prop.get());
    EXPECT_TRUE(prop->isDestructible());
}

TEST_F(PropTTest, DescriptionIsAnOwnCopyOrNull)
{
    registerType("probe");
    std::unique_ptr<WordProp> none(makeProp("probe", 0));
    EXPECT_EQ(none->getDescription(), nullptr);

    char text[] = "how far along";
    std::unique_ptr<WordProp> described(makeProp("probe", 0, text));
    std::memcpy(text, "overwritten!!", sizeof text);
    ASSERT_NE(described->getDescription(), nullptr);
    EXPECT_STREQ(described->getDescription(), "how far along");
}

TEST_F(PropTTest, DescriptionCopyFailingRaisesOutOfMemoryAndLeaksNothing)
{
    ProbeType* type = registerType("probe");
    const COSNameID owner("Owner");
    const COSNameID name("Level");
    const COSDataTypePtr dataType("probe");
    const long before = utsim::liveBlocks();
    // The first block is the description itself, the second its text.
    utsim::failAllocationAfter(2);
    EXPECT_THROW(new WordProp(owner, name, dataType, kPublicAccess, kPublicAccess, 0, "text"),
        COSOutOfMemoryException);
    utsim::failAllocationAfter(0);
    EXPECT_EQ(utsim::liveBlocks(), before);
    EXPECT_TRUE(type->internalCopies.empty());
}

TEST_F(PropTTest, ObjectsOfTheValueComeFromTheType)
{
    ProbeType* type = registerType("holder", false, true);
    char sentinel = 0;
    type->heldObjects.push_back(reinterpret_cast<COSInterface*>(&sentinel));
    std::unique_ptr<WordProp> prop(makeProp("holder", 0));
    prop->value = COSValue::fromWord(77);

    Enumeration<COSInterface*> objects = prop->getInterfaces(nullptr, nullptr);
    ASSERT_TRUE(objects.hasMoreElements());
    EXPECT_EQ(objects.nextElement(), reinterpret_cast<COSInterface*>(&sentinel));
    EXPECT_FALSE(objects.hasMoreElements());
    EXPECT_EQ(type->interfaceQueries, std::vector<std::uint64_t> { 77 });

    std::unique_ptr<WordProp> dependent(makeProp("holder", COSPropT::kDependent));
    EXPECT_FALSE(dependent->getInterfaces(nullptr, nullptr).hasMoreElements());
    EXPECT_EQ(type->interfaceQueries.size(), 1u);
}

TEST_F(PropTTest, UserErrorsWhileWalkingAValueGiveNothingAndLeaveTheContexts)
{
    registerType("holder", false, true);
    registerType("array", true);
    std::unique_ptr<WordProp> holder(makeProp("holder", 0));
    std::unique_ptr<WordProp> array(makeProp("array", 0));
    holder->failOnGet = true;
    array->failOnGet = true;
    const int arrayDepth = vqsim::arrayListDepth();
    const int allocDepth = vqsim::allocListDepth();
    EXPECT_FALSE(holder->getInterfaces(nullptr, nullptr).hasMoreElements());
    EXPECT_FALSE(array->getDVArrays(nullptr, nullptr).hasMoreElements());
    EXPECT_EQ(vqsim::arrayListDepth(), arrayDepth);
    EXPECT_EQ(vqsim::allocListDepth(), allocDepth);
}

TEST_F(PropTTest, ArraysOfTheValueSkipLogicalCharAndComplex)
{
    registerType("array", true);
    registerType("word", false);
    auto persistent = [](vqArray_tag* a) {
        vqSetArrayScope(a, 0);
        return a;
    };
    std::size_t const dims[] = { 1, 1 };
    struct Case {
        const char* what;
        const char* type;
        std::uint32_t flags;
        vqArray_tag* value;
        bool listed;
    } const cases[] = {
        { "real double", "array", 0, persistent(vqCreateDoubleMatrix(1, 3, vqReal)), true },
        { "cell", "array", 0, persistent(vqCreateCellMatrix(1, 1)), true },
        { "complex double", "array", 0, persistent(vqCreateDoubleMatrix(1, 1, vqComplex)), false },
        { "logical", "array", 0, persistent(vqCreateLogicalArray(2, dims)), false },
        { "char", "array", 0, persistent(vqCreateString("abc")), false },
        { "null", "array", 0, nullptr, false },
        { "dependent", "array", COSPropT::kDependent, persistent(vqCreateDoubleMatrix(1, 1, vqReal)), false },
        { "not an array type", "word", 0, persistent(vqCreateDoubleMatrix(1, 1, vqReal)), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<WordProp> prop(makeProp(c.type, c.flags));
        prop->value = COSValue(c.value);
        Enumeration<vqArray_tag*> arrays = prop->getDVArrays(nullptr, nullptr);
        EXPECT_EQ(arrays.hasMoreElements(), c.listed);
        if (c.listed) {
            EXPECT_EQ(arrays.nextElement(), c.value);
            EXPECT_FALSE(arrays.hasMoreElements());
        }
        vqDestroyArray(c.value);
    }
}

// Regression: a value made for the call was destroyed with the call's
// temporaries, leaving the caller an enumeration of a freed array.
TEST_F(PropTTest, ArrayMadeForTheWalkOutlivesIt)
{
    registerType("array", true);
    std::unique_ptr<FreshArrayProp> prop(makeProp<FreshArrayProp>("array", 0));
    const int context = vqEnterNewArrayListContext();
    const long before = vqsim::liveArrays();
    Enumeration<vqArray_tag*> arrays = prop->getDVArrays(nullptr, nullptr);
    ASSERT_TRUE(arrays.hasMoreElements());
    vqArray_tag* array = arrays.nextElement();
    EXPECT_EQ(vqsim::liveArrays(), before + 1);
    EXPECT_EQ(vqGetNumberOfElements(array), 4u);
    vqExitArrayListContext(context, nullptr, 0, 0);
    EXPECT_EQ(vqsim::liveArrays(), before);
}

class DefiningClassTest : public PropTTest {
protected:
    static ClassMemberContainerPI* makeDefiningClass()
    {
        return new ClassMemberContainerPI(getSchemaMethodClassID(), COSNameID("DefiningClass"),
            COSDataTypePtr("meta.class"), kPublicAccess, kPrivateAccess, ClassMemberContainerPI::kAttributes,
            nullptr);
    }
};

TEST_F(DefiningClassTest, AttributeWordIsObservableVisibleAndDependent)
{
    std::unique_ptr<ClassMemberContainerPI> prop(makeDefiningClass());
    EXPECT_EQ(attributeAnswers(*prop), bitsOf(11140));
    EXPECT_TRUE(prop->isDependent());
    EXPECT_TRUE(prop->isListenerGetAllowed());
    EXPECT_TRUE(prop->isListenerSetAllowed());
    EXPECT_FALSE(prop->isCopyAllowed());
    EXPECT_EQ(prop->getDescription(), nullptr);
}

TEST_F(DefiningClassTest, MemberUnderNoClassReadsNull)
{
    std::unique_ptr<ClassMemberContainerPI> prop(makeDefiningClass());
    COSClassI* methodClass = COSClassI::igetClass(getSchemaMethodClassID(), false);
    ASSERT_NE(methodClass, nullptr);
    COSInterfacePtr member(SchemaBootStrapPackage::newInterface(methodClass));
    const long before = vqsim::liveArrays();

    const COSValue detached = prop->getValue(member);
    EXPECT_TRUE(detached.isZero());
    EXPECT_TRUE(prop->getValue(nullptr).isZero());
    EXPECT_NO_THROW(prop->releaseValue(member, detached));
    // Storing is ignored and changes nothing that a read sees.
    prop->setValue(member, COSValue::fromWord(5));
    EXPECT_TRUE(prop->getValue(member).isZero());
    EXPECT_EQ(vqsim::liveArrays(), before);
}

} // namespace
} // namespace tesk
