// Building a class object from a class file's record at its first check: members in record
// order, member attributes paired with the meta objects by position, and what a failed build
// leaves.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSEnumInfo.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

class ClassBuildTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        vqsim::clearWarnings();
        record = MDefinedClassInfo::create(COSString("A"), false, "/x/A.m");
    }

    static void flag(AVPairList& list, const char* name, bool value = true)
    {
        vq::TemporaryScope temporaries;
        list.addPair(name, vqCreateLogicalScalar(value));
    }
    static void text(AVPairList& list, const char* name, const char* value)
    {
        vq::TemporaryScope temporaries;
        list.addPair(name, vqCreateString(value));
    }
    void addProperty(const char* name)
    {
        record->addProperty(COSNameID(name), nullptr, nullptr, nullptr, nullptr);
    }
    void addMethod(const char* name)
    {
        record->addMethod(COSNameID(name), name, false, 0, nullptr, 0, nullptr, nullptr, nullptr, false);
    }
    COSClassI* build()
    {
        record->setBeingDefined(false);
        COSClassI* cls = COSClassI::igetClass(COSNameID("A"), false);
        EXPECT_NE(cls, nullptr);
        cls->checkClass(true);
        return cls;
    }

    MDefinedClassInfo* record = nullptr;
};

std::vector<COSInterfacePtr> all(COSIterator members)
{
    std::vector<COSInterfacePtr> result;
    while (members.hasMoreElements())
        result.push_back(members.nextElement());
    return result;
}

TEST_F(ClassBuildTest, AClassWithNothingDeclaredIsAValueClassWithoutMembers)
{
    COSClassI* cls = build();
    EXPECT_FALSE(cls->isHandleClass());
    EXPECT_EQ(record->getClassObject(), cls);
    EXPECT_TRUE(all(cls->getProperties()).empty());
    EXPECT_TRUE(all(cls->getEvents()).empty());
    EXPECT_TRUE(all(cls->getEnumerations()).empty());
}

TEST_F(ClassBuildTest, AnEnumerationWithoutMembersFailsAndIsRemoved)
{
    flag(record->classAttributes(), "Enumeration");
    expectError<fl::except::IUserException>(
        "DOVRIK:class:noEnum", "The enumeration class 'A' defines no enumeration members.", [&] { build(); });
    EXPECT_EQ(COSClassI::igetClass(COSNameID("A"), false), nullptr);
}

TEST_F(ClassBuildTest, MemberAttributesReachTheMetaObjectOfTheSamePosition)
{
    // Names out of alphabetical order: a pairing by name would give the attributes to the first.
    record->superclassNames().emplace_back("handle");
    addProperty("b");
    addProperty("a");
    flag(record->properties()[1].attributes, "Hidden");
    addMethod("n");
    addMethod("m");
    flag(record->methods()[1].attributes, "Hidden");
    record->addEvent(COSNameID("Y"), COSNameID());
    record->addEvent(COSNameID("X"), COSNameID());
    flag(record->events()[1].attributes, "Hidden");
    // Members of a class that is no enumeration are added all the same.
    record->addEnum(COSNameID("Two"), COSString());
    record->addEnum(COSNameID("One"), COSString());
    text(record->enums()[1].attributes, "Description", "the second");
    COSClassI* cls = build();

    const std::vector<COSInterfacePtr> properties = all(cls->getProperties());
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_STREQ(cosiToProp(properties[1])->getName(), "a");
    EXPECT_TRUE(cosiToProp(properties[0])->isVisible());
    EXPECT_FALSE(cosiToProp(properties[1])->isVisible());

    const std::vector<COSInterfacePtr> methods = all(cls->getMethods());
    ASSERT_GE(methods.size(), 2u);
    EXPECT_STREQ(cosiToMethod(methods[1])->getName(), "m");
    EXPECT_TRUE(cosiToMethod(methods[0])->isVisible());
    EXPECT_FALSE(cosiToMethod(methods[1])->isVisible());

    const std::vector<COSInterfacePtr> events = all(cls->getEvents());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(cosiToEvent(events[0])->isVisible());
    EXPECT_FALSE(cosiToEvent(events[1])->isVisible());

    const std::vector<COSInterfacePtr> members = all(cls->getEnumerations());
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(cosiToEnum(members[0])->getDescription(), nullptr);
    EXPECT_STREQ(cosiToEnum(members[1])->getDescription(), "the second");
}

/// Stands in for the conversion of logical attribute values and notes how many properties and
/// methods the class being built has whenever one is converted.
class CountingConversion : public COSTypeConversion {
public:
    explicit CountingConversion(MDefinedClassInfo* record)
        : record_(record)
        , original_(COSTypeRepository::getConversion(COSNameID("any"), COSNameID("logical scalar")))
    {
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("logical scalar"), this);
    }
    ~CountingConversion() override
    {
        COSTypeRepository::addConversion(COSNameID("any"), COSNameID("logical scalar"), original_);
    }
    COSValue to(COSValue value) const override { return original_->to(value); }
    COSValue from(COSValue value) const override
    {
        COSClass* cls = record_->getClassObject();
        seen.emplace_back(all(cls->getProperties()).size(), all(cls->getMethods()).size());
        return original_->from(value);
    }

    mutable std::vector<std::pair<std::size_t, std::size_t>> seen;

private:
    MDefinedClassInfo* record_;
    COSTypeConversion* original_;
};

TEST_F(ClassBuildTest, MemberAttributesAreSetOnceEveryMemberOfTheirKindIsOnTheClass)
{
    addProperty("P");
    flag(record->properties()[0].attributes, "Hidden");
    addProperty("Q");
    addMethod("m");
    text(record->methods()[0].attributes, "Static", "yes");
    addMethod("n");
    const CountingConversion counting(record);
    expectError<BadAttributeValueMsgException>("DOVRIK:class:BadAttributeValue",
        "Invalid value for attribute 'Static' of 'A':\nValue must be logical.", [&] { build(); });
    EXPECT_EQ(COSClassI::igetClass(COSNameID("A"), false), nullptr);
    // (properties, methods) on the class: both properties before a property attribute, both
    // methods before the failing method attribute.
    ASSERT_EQ(counting.seen.size(), 2u);
    using Counts = std::pair<std::size_t, std::size_t>;
    EXPECT_EQ(counting.seen[0], Counts(2, 0));
    EXPECT_EQ(counting.seen[1], Counts(2, 2));
}

TEST_F(ClassBuildTest, AConstantDependentPropertyWarnsOnceAndTheClassIsBuilt)
{
    addProperty("Both");
    flag(record->properties()[0].attributes, "Constant");
    flag(record->properties()[0].attributes, "Dependent");
    addProperty("OnlyConstant");
    flag(record->properties()[1].attributes, "Constant");
    COSClassI* cls = build();
    EXPECT_EQ(all(cls->getProperties()).size(), 2u);
    EXPECT_EQ(vqsim::warnings(),
        (std::vector<vqsim::Warning> { { "DOVRIK:class:ConstantDependentProp",
            "The property 'Both' of class 'A' is both Constant and Dependent; Dependent is ignored." } }));
}

TEST_F(ClassBuildTest, AnEnumerationIsNeverConstructedOnLoad)
{
    flag(record->classAttributes(), "Enumeration");
    flag(record->classAttributes(), "ConstructOnLoad");
    record->addEnum(COSNameID("One"), COSString());
    EXPECT_FALSE(build()->isConstructedOnLoad());

    MDefinedClassInfo* other = MDefinedClassInfo::create(COSString("B"), false, "/x/B.m");
    flag(other->classAttributes(), "ConstructOnLoad");
    other->setBeingDefined(false);
    EXPECT_TRUE(COSClassI::igetClass(COSNameID("B"), false)->checkClass(true)->isConstructedOnLoad());
}

TEST_F(ClassBuildTest, EveryFailedAllocationOfTheBuildRaisesOutOfMemoryAndRemovesTheClass)
{
    testsupport::sweepAllocationFailures({ "class build",
        [&] {
            record->superclassNames().emplace_back("handle");
            addProperty("P");
            flag(record->properties()[0].attributes, "Hidden");
            addMethod("m");
            flag(record->methods()[0].attributes, "Hidden");
            record->addEvent(COSNameID("E"), COSNameID());
            flag(record->classAttributes(), "Sealed");
            record->setBeingDefined(false);
        },
        [&] { COSClassI::igetClass(COSNameID("A"), false)->checkClass(true); },
        [&](bool raised) -> std::string {
            COSClassI* cls = COSClassI::igetClass(COSNameID("A"), false);
            if (raised)
                return cls ? "the failed build left the class" : "";
            return cls && cls->isSealed() && all(cls->getProperties()).size() == 1
                ? ""
                : "the build is incomplete";
        } });
}

} // namespace
} // namespace tesk
