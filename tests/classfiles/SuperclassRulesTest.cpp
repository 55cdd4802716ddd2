// The superclasses of a class built from its class file: what they make of the class (handle
// or value, its connectivity) and the rules that refuse a combination.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

void addCopyableSuperclass(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("dovrik.mixin.Copyable"), false, 0, true);
}

struct SuperclassCase {
    const char* label;
    std::vector<const char*> superclasses;
    /// The HandleCompatible attribute: -1 none, else its value.
    int handleCompatible = -1;
    bool enumeration = false;
    bool events = false;
    /// Null when the class builds.
    const char* id = nullptr;
    const char* message = nullptr;
    /// The error is a message exception of the class system rather than an array-library error.
    bool messageException = false;
    bool handleClass = false;
    COSConnectivity connectivity = kNoConnectivity;
};

class SuperclassRules : public testsupport::RegistryTest, public testing::WithParamInterface<SuperclassCase> {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSGenericClass::createNewGenericClass(COSString("H"), nullptr)->setHandleClass(true);
        COSGenericClass::createNewGenericClass(COSString("V"), nullptr);
        COSGenericClass::createNewGenericClass(COSString("C"), nullptr)->setHandleCompatible(true);
        COSGenericClass::createNewGenericClass(COSString("Tree"), nullptr)
            ->setConnectivity(kTreeConnectivity);
        COSGenericClass::createNewGenericClass(COSString("List"), nullptr)
            ->setConnectivity(kListConnectivity);
        // A class below the mixin that start-up registered.
        ASSERT_NE(COSClassI::igetClass(COSNameID("dovrik.mixin.Copyable"), false), nullptr);
        COSGenericClass::createNewGenericClass(COSString("Dup"), &addCopyableSuperclass)
            ->setHandleClass(true);
    }
};

TEST_P(SuperclassRules, DecideTheKindOfTheClassOrRefuseIt)
{
    const SuperclassCase& c = GetParam();
    MDefinedClassInfo* record = MDefinedClassInfo::create(COSString("A"), false, "/x/A.m");
    for (const char* name : c.superclasses)
        record->superclassNames().emplace_back(name);
    {
        vq::TemporaryScope temporaries;
        if (c.handleCompatible >= 0)
            record->classAttributes().addPair(
                "HandleCompatible", vqCreateLogicalScalar(c.handleCompatible == 1));
        if (c.enumeration)
            record->classAttributes().addPair("Enumeration", vqCreateLogicalScalar(true));
    }
    if (c.events)
        record->addEvent(COSNameID("Ping"), COSNameID());
    record->setBeingDefined(false);

    COSClassI* cls = COSClassI::igetClass(COSNameID("A"), false);
    ASSERT_NE(cls, nullptr);
    try {
        cls->checkClass(true);
    } catch (const fl::except::IUserException& error) {
        ASSERT_NE(c.id, nullptr) << error.GetID() << ": " << error.GetMessageTxt();
        EXPECT_EQ(error.GetID(), c.id);
        EXPECT_EQ(error.GetMessageTxt(), c.message);
        EXPECT_EQ(dynamic_cast<const COSMsgException*>(&error) != nullptr, c.messageException);
        // A class whose build failed is gone.
        EXPECT_EQ(COSClassI::igetClass(COSNameID("A"), false), nullptr);
        return;
    }
    ASSERT_EQ(c.id, nullptr) << "built, expected " << c.id;
    EXPECT_EQ(cls->isHandleClass(), c.handleClass);
    EXPECT_EQ(cls->getConnectivity(), c.connectivity);
    for (const char* name : c.superclasses)
        EXPECT_TRUE(cls->isDerivedFrom(COSNameID(name))) << name;
}

std::vector<SuperclassCase> superclassCases()
{
    const char* const mixed = "A class cannot derive from both handle and value classes.";
    return {
        { .label = "None", .superclasses = {} },
        { .label = "HandleAlone", .superclasses = { "handle" }, .handleClass = true },
        { .label = "ItsOwnName",
            .superclasses = { "A" },
            .id = "DOVRIK:class:RecursiveDefinition",
            .message = "The definition of class 'A' refers to itself.",
            .messageException = true },
        { .label = "HandleAndValue",
            .superclasses = { "H", "V" },
            .id = "DOVRIK:class:inconsistentSuperclasses",
            .message = mixed,
            .messageException = true },
        { .label = "HandleCompatibleWithAValue",
            .superclasses = { "H", "V" },
            .handleCompatible = 1,
            .id = "DOVRIK:class:NonHandleCompatibleSuperclass",
            .message
            = "Class 'A' is handle compatible, but one of its superclasses is neither a handle class "
              "nor handle compatible." },
        { .label = "NotHandleCompatibleWithAHandle",
            .superclasses = { "H" },
            .handleCompatible = 0,
            .id = "DOVRIK:class:HandleCompatibleFalse",
            .message = "Class 'A' is not handle compatible and cannot derive from a handle class." },
        { .label = "HandleCompatibleValueAndHandle", .superclasses = { "C", "H" }, .handleClass = true },
        { .label = "HandleCompatibleValueAlone", .superclasses = { "C" }, .handleCompatible = 1 },
        { .label = "TreeAndNone", .superclasses = { "Tree", "V" }, .connectivity = kTreeConnectivity },
        { .label = "NoneAndList", .superclasses = { "V", "List" }, .connectivity = kListConnectivity },
        { .label = "TreeAndList",
            .superclasses = { "Tree", "List" },
            .id = "DOVRIK:class:inconsistentSuperclassConnectivity",
            .message = "The superclasses of a class must agree on their connectivity.",
            .messageException = true },
        { .label = "EnumerationBelowCopyable",
            .superclasses = { "Dup" },
            .enumeration = true,
            .id = "DOVRIK:class:EnumNotCopyable",
            .message = "The enumeration class 'A' cannot derive from dovrik.mixin.Copyable." },
        { .label = "EventsInAValueClass",
            .superclasses = { "C" },
            .events = true,
            .id = "DOVRIK:class:nonHandleClassWithEvents",
            .message = "Class 'A' defines events but is not a handle class." },
    };
}

INSTANTIATE_TEST_SUITE_P(Superclasses, SuperclassRules, testing::ValuesIn(superclassCases()),
    [](const testing::TestParamInfo<SuperclassCase>& param) { return std::string(param.param.label); });

} // namespace
} // namespace tesk
