// The record of a class file's definition: what it keeps of each member, the member-name
// checks, local locks, and the attribute values it owns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

class MDefinedClassInfoTest : public testsupport::RegistryTest {
protected:
    static MDefinedClassInfo* define(const char* name)
    {
        return MDefinedClassInfo::create(COSString(name), false, nullptr);
    }
};

std::vector<std::string> texts(const std::vector<COSNameID>& names)
{
    std::vector<std::string> result;
    for (const COSNameID& name : names)
        result.emplace_back(name.getText() ? name.getText() : "<empty>");
    return result;
}

TEST_F(MDefinedClassInfoTest, IsTheBeingDefinedDescriptionOfItsClass)
{
    MDefinedClassInfo* record = define("Rec");
    COSClassI* cls = COSClassI::igetClass(COSNameID("Rec"), false);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(omGetMDefinedClassInfo(cls), record);
    EXPECT_TRUE(omIsMDefinedClassBeingDefined(record));
    EXPECT_EQ(MDefinedClassInfo::getInfoForClassID(COSNameID("Rec")), record);
    EXPECT_FALSE(record->isHandleClass());

    // Once defined, the builder no longer finds it.
    record->setBeingDefined(false);
    EXPECT_EQ(MDefinedClassInfo::getInfoForClassID(COSNameID("Rec")), nullptr);
    EXPECT_FALSE(omIsMDefinedClassBeingDefined(record));
    EXPECT_FALSE(omIsMDefinedClassBeingDefined(nullptr));
    EXPECT_EQ(omGetMDefinedClassInfo(nullptr), nullptr);
}

TEST_F(MDefinedClassInfoTest, ClassesDefinedOtherwiseHaveNoRecord)
{
    COSClassI* handle = COSClassI::igetClass(COSNameID("handle"), false);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(omGetMDefinedClassInfo(handle), nullptr);
    EXPECT_EQ(omLockClassLocal(handle), nullptr);
    EXPECT_EQ(omUnlockClassLocal(handle), nullptr);
    EXPECT_EQ(MDefinedClassInfo::getInfoForClassID(COSNameID("handle")), nullptr);
    EXPECT_EQ(MDefinedClassInfo::getInfoForClassID(COSNameID("NoSuchClass")), nullptr);
}

TEST_F(MDefinedClassInfoTest, RecordOfAnUnknownPackageIsDeletedAndTheErrorPasses)
{
    // Under the sanitizers, a record left behind by the failed registration shows as a leak.
    expectError<ClassNotOnPathMsgException>(
        "DOVRIK:class:NotOnPath", "The class 'nopkg.Rec' is not on the path.", [] { define("nopkg.Rec"); });
    EXPECT_EQ(MDefinedClassInfo::getInfoForClassID(COSNameID("nopkg.Rec")), nullptr);
}

TEST_F(MDefinedClassInfoTest, RecordsWhatEachMemberDeclares)
{
    MDefinedClassInfo* record = define("Rec");
    record->addProperty(COSNameID("Empty"), nullptr, "", nullptr, nullptr);
    record->addProperty(COSNameID("None"), "double", nullptr, "get.None", nullptr);
    const std::vector<PropDetails>& properties = record->getProperties();
    ASSERT_EQ(properties.size(), 2U);
    EXPECT_TRUE(properties[0].hasDefault);
    ASSERT_NE(properties[0].defaultText.getText(), nullptr);
    EXPECT_STREQ(properties[0].defaultText.getText(), "");
    EXPECT_TRUE(properties[0].typeName.isEmpty());
    EXPECT_FALSE(properties[1].hasDefault);
    EXPECT_TRUE(properties[1].defaultText.isNull());
    EXPECT_STREQ(properties[1].typeName.getText(), "double");
    EXPECT_STREQ(properties[1].getFunction.getText(), "get.None");
    EXPECT_TRUE(properties[1].setFunction.isNull());

    const char* inTypes[] = { "double", nullptr };
    const char* inNames[] = { "obj", "x" };
    record->addMethod(COSNameID("m"), "m", false, 2, nullptr, 2, inTypes, nullptr, inNames, true);
    // The counts bound what is read; none or less gives empty lists.
    record->addMethod(COSNameID("n"), nullptr, true, -1, nullptr, 0, inTypes, nullptr, inNames, false);
    const std::vector<MethodDetails>& methods = record->getMethods();
    ASSERT_EQ(methods.size(), 2U);
    EXPECT_EQ(texts(methods[0].outTypes), (std::vector<std::string> { "any", "any" }));
    EXPECT_TRUE(methods[0].outNames.empty());
    EXPECT_EQ(texts(methods[0].inTypes), (std::vector<std::string> { "double", "any" }));
    EXPECT_EQ(texts(methods[0].inNames), (std::vector<std::string> { "obj", "x" }));
    EXPECT_TRUE(methods[0].flag);
    EXPECT_FALSE(methods[0].isExternal);
    EXPECT_TRUE(methods[1].functionName.isNull());
    EXPECT_TRUE(methods[1].outTypes.empty() && methods[1].inTypes.empty() && methods[1].inNames.empty());
    EXPECT_TRUE(methods[1].isExternal);

    struct EnumCase {
        const char* name;
        const char* given;
        const char* kept;
    };
    const EnumCase enumCases[] = {
        { "Args", "1, 2", "{1, 2}" },
        { "Blank", "", "" },
        { "Bare", nullptr, nullptr },
    };
    for (const EnumCase& c : enumCases)
        record->addEnum(COSNameID(c.name), COSString(c.given));
    ASSERT_EQ(record->getEnums().size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(enumCases[i].name);
        const char* kept = record->getEnums()[i].argumentText.getText();
        if (enumCases[i].kept)
            EXPECT_STREQ(kept, enumCases[i].kept);
        else
            EXPECT_EQ(kept, nullptr);
    }
}

TEST_F(MDefinedClassInfoTest, MemberNamesAreCheckedAgainstTheClassAndEarlierMembers)
{
    struct Case {
        const char* label;
        void (*add)(MDefinedClassInfo&, const char* name);
        const char* name;
        const char* id;
        const char* message;
    };
    auto property = +[](MDefinedClassInfo& r, const char* n) {
        r.addProperty(COSNameID(n), nullptr, nullptr, nullptr, nullptr);
    };
    auto method = +[](MDefinedClassInfo& r, const char* n) {
        r.addMethod(COSNameID(n), n, false, 0, nullptr, 0, nullptr, nullptr, nullptr, false);
    };
    auto event = +[](MDefinedClassInfo& r, const char* n) { r.addEvent(COSNameID(n), COSNameID()); };
    auto member = +[](MDefinedClassInfo& r, const char* n) { r.addEnum(COSNameID(n), COSString()); };
    const Case cases[] = {
        { "second property", property, "P", "DOVRIK:class:PropertyInUse",
            "The name 'P' is already used by a property." },
        { "property like an event", property, "E", "DOVRIK:class:DuplicateEvent",
            "The event 'E' is defined more than once in class 'Rec'." },
        { "property like a method", property, "M", "DOVRIK:class:DuplicateMethod",
            "The method 'M' is defined more than once in class 'Rec'." },
        { "method like a property", method, "P", "DOVRIK:class:PropertyInUse",
            "The name 'P' is already used by a property." },
        { "member like a property", member, "P", "DOVRIK:class:PropertyInUse",
            "The name 'P' is already used by a property." },
        { "property like the class", property, "Rec", "DOVRIK:class:memberHasClassName",
            "A member of class 'Rec' cannot have the name of its class." },
        { "event like the class", event, "Rec", "DOVRIK:class:memberHasClassName",
            "A member of class 'Rec' cannot have the name of its class." },
        { "member like the class", member, "Rec", "DOVRIK:class:memberHasClassName",
            "A member of class 'Rec' cannot have the name of its class." },
    };
    MDefinedClassInfo* record = define("Rec");
    property(*record, "P");
    method(*record, "M");
    event(*record, "E");
    member(*record, "Z");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectError<fl::except::IUserException>(c.id, c.message, [&] { c.add(*record, c.name); });
    }
    // Nothing failed was appended.
    EXPECT_EQ(record->getProperties().size(), 1U);
    EXPECT_EQ(record->getMethods().size(), 1U);
    EXPECT_EQ(record->getEvents().size(), 1U);
    EXPECT_EQ(record->getEnums().size(), 1U);

    // The constructor carries the class's name; enumeration members are in no check.
    method(*record, "Rec");
    member(*record, "Z");
    property(*record, "Z");
    event(*record, "Y");
    EXPECT_EQ(record->getMethods().size(), 2U);
    EXPECT_EQ(record->getEnums().size(), 2U);
    EXPECT_EQ(record->getProperties().size(), 2U);
}

TEST_F(MDefinedClassInfoTest, LocalLocksNestAndAnUnpairedUnlockChangesNothing)
{
    MDefinedClassInfo* record = define("Rec");
    COSClass* cls = COSClassI::igetClass(COSNameID("Rec"), false);
    EXPECT_FALSE(record->isLocked());

    // Regression: an unlock with no lock held used to go below 0, so the next lock left the
    // class unlocked.
    EXPECT_EQ(omUnlockClassLocal(cls), record);
    EXPECT_EQ(omLockClassLocal(cls), record);
    EXPECT_TRUE(record->isLocked());
    omUnlockClassLocal(cls);
    EXPECT_FALSE(record->isLocked());

    omLockClassLocal(cls);
    omLockClassLocal(cls);
    omUnlockClassLocal(cls);
    EXPECT_TRUE(record->isLocked());
    omUnlockClassLocal(cls);
    EXPECT_FALSE(record->isLocked());
    {
        ClassLocalLock held(cls);
        EXPECT_TRUE(record->isLocked());
    }
    EXPECT_FALSE(record->isLocked());
}

TEST_F(MDefinedClassInfoTest, AttributeValuesOutliveTheCallersTemporaries)
{
    MDefinedClassInfo* record = define("Rec");
    {
        vq::TemporaryScope temporaries;
        vqArray_tag* value = vqCreateString("private");
        record->classAttributes().addPair("Access", value);
        record->classAttributes().addPair(nullptr, nullptr);
        record->addProperty(COSNameID("P"), nullptr, nullptr, nullptr, nullptr);
        record->properties().back().attributes.addPair("SetAccess", value);
        vqDestroyArray(value);
    }
    const AVPairList& attributes = record->getClassAttributes();
    ASSERT_EQ(attributes.size(), 2U);
    EXPECT_STREQ(attributes[0].getName().getText(), "Access");
    EXPECT_EQ(vqArrayToStdString(attributes[0].getValue()), "private");
    EXPECT_TRUE(attributes[1].getName().isNull());
    EXPECT_EQ(attributes[1].getValue(), nullptr);

    // A copied record owns copies of its own: each releases its own on destruction.
    {
        PropDetails copy = record->getProperties().front();
        ASSERT_NE(copy.attributes[0].getValue(), record->getProperties().front().attributes[0].getValue());
        EXPECT_EQ(vqArrayToStdString(copy.attributes[0].getValue()), "private");
    }
    EXPECT_EQ(vqArrayToStdString(record->getProperties().front().attributes[0].getValue()), "private");
}

TEST_F(MDefinedClassInfoTest, RemovingARecordNeverBuiltReleasesEverything)
{
    MDefinedClassInfo* record = define("Gone");
    record->addProperty(COSNameID("P"), "double", "1", nullptr, nullptr);
    vq::TemporaryScope temporaries;
    vqArray_tag* value = vqCreateString("x");
    record->classAttributes().addPair("Sealed", value);
    COSClassI::removeClass(COSNameID("Gone"));
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Gone"), false), nullptr);
}

} // namespace
} // namespace tesk
