// The Access and DefaultValue properties of property meta objects: what they read, what they
// change, and what they refuse.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSGenericProp.h>
#include <tesk/COSMsgException.h>
#include <tesk/MemberAccess.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "meta/ClassMemberContainerPI.h"
#include "meta/PropertyAccessPI.h"
#include "meta/PropertyDefaultValuePI.h"
#include "sim/vqsim.h"
#include "tests/meta/MetaObjectTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using metatest::addGenericProperty;
using metatest::defineClass;
using metatest::lastPropertyMeta;
using metatest::metaPropertyWithoutData;
using metatest::propertyMeta;
using testsupport::expectError;

constexpr const char* kAccessRefused
    = "Setting the 'Access' property of the 'meta.property' class is not allowed.";

/// A meta.DynamicProperty object holding the description; never allocated, so it does not own
/// it.
COSInterfacePtr dynamicPropertyMeta(COSPropInfo* description)
{
    const COSNameID dynamicID = getSchemaDynamicPropertyClassID();
    COSClassI* dynamicClass = COSClassI::igetClass(dynamicID, false);
    COSInterfacePtr object = dynamicClass->getInstanceInterface();
    object->setData(dynamicID, description);
    return object;
}

class PropertyPITest : public metatest::MetaObjectTest {
protected:
    // Built as meta.property builds its rows.
    PropertyAccessPI access { getSchemaPropertyClassID(), COSNameID("Access"),
        COSDataTypePtr("ExtendedMemberAccess"), kPrivateAccess, kPublicAccess, 10272, nullptr };
    PropertyDefaultValuePI defaultValue { getSchemaPropertyClassID(), COSNameID("DefaultValue"),
        COSDataTypePtr("any"), kPublicAccess, kPrivateAccess, 3054, "Property default value" };

    void setAccess(COSInterface* meta, MemberAccess level)
    {
        ExtendedMemberAccess record(level);
        access.setValue(meta, COSValue(&record));
    }

    /// The default as a double, released again; NaN when the value is not a 1-by-1 double.
    double readDefault(COSInterface* meta)
    {
        auto* array = pointerValue<vqArray_tag*>(defaultValue.getValue(meta));
        const bool scalarDouble
            = array && array->classID() == vqDoubleClass && vqGetM(array) == 1 && vqGetN(array) == 1;
        const double value = scalarDouble ? vqGetScalar(array) : std::nan("");
        defaultValue.releaseValue(meta, COSValue(array));
        return value;
    }
};

TEST_F(PropertyPITest, AccessSetsBothAccessesWhileTheClassIsBeingDefined)
{
    COSGenericProp* prop = nullptr;
    ExtendedMemberAccess listed(kListedClassesAccess);
    listed.grantedClasses = { COSNameID("Friend") };
    listed.otherClasses = { COSNameID("Stranger") };
    const ExtendedMemberAccess privateAccess(kPrivateAccess);
    COSClassI* cls = defineClass(
        "Owner",
        [&](COSClass* c) {
            prop = addGenericProperty(c, "P");
            prop->setMemberGetAccess(kProtectedAccess);
        },
        [&](COSClassI* c) {
            COSInterfacePtr meta = lastPropertyMeta(c);
            access.setValue(meta, COSValue(&listed));
            EXPECT_EQ(prop->getExtendedGetAccess(), listed);
            EXPECT_EQ(prop->getExtendedSetAccess(), listed);

            setAccess(meta, kPrivateAccess);
            EXPECT_EQ(prop->getMemberGetAccess(), kPrivateAccess);
            EXPECT_EQ(prop->getMemberSetAccess(), kPrivateAccess);
            EXPECT_EQ(prop->getExtendedGetAccess(), privateAccess) << "the class sets go with the level";

            expectError<AccessSetToImmutableMsgException>("DOVRIK:class:AccessSetToImmutable",
                "The Access attribute cannot be set to 'immutable'; only SetAccess can.",
                [&] { setAccess(meta, kImmutableAccess); });
            EXPECT_EQ(prop->getExtendedGetAccess(), privateAccess);
            EXPECT_EQ(prop->getExtendedSetAccess(), privateAccess);
        });
    ASSERT_TRUE(cls);

    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited", kAccessRefused,
        [&] { setAccess(propertyMeta(cls, "P"), kPublicAccess); });
    EXPECT_EQ(prop->getMemberGetAccess(), kPrivateAccess);
    EXPECT_EQ(prop->getMemberSetAccess(), kPrivateAccess);
}

TEST_F(PropertyPITest, AccessRefusesWhatCannotBeEdited)
{
    const COSNameID ownerID("Owner");
    ClassMemberContainerPI* library = nullptr;
    COSGenericProp* generic = nullptr;
    COSInterfacePtr libraryMeta;
    COSInterfacePtr genericMeta;
    defineClass(
        "Owner",
        [&](COSClass* c) {
            // A property implemented in the library, editable at no time.
            library = new ClassMemberContainerPI(ownerID, COSNameID("Fixed"), COSDataTypePtr("meta.class"),
                kPublicAccess, kPublicAccess, 0, nullptr);
            c->addProperty(library);
            generic = addGenericProperty(c, "P");
        },
        [&](COSClassI* c) {
            genericMeta = lastPropertyMeta(c);
            libraryMeta = c->getPropertyList()->getFirstDown();
            ASSERT_EQ(cosiToProp(libraryMeta), library);
            expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited", kAccessRefused,
                [&] { setAccess(libraryMeta, kPrivateAccess); });
            // The language always hands a record; a missing one changes nothing either.
            expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited", kAccessRefused,
                [&] { access.setValue(genericMeta, COSValue()); });
        });
    EXPECT_EQ(library->getMemberGetAccess(), kPublicAccess);
    EXPECT_EQ(generic->getMemberGetAccess(), kPublicAccess);
    EXPECT_EQ(generic->getMemberSetAccess(), kPublicAccess);

    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited", kAccessRefused,
        [&] { setAccess(metaPropertyWithoutData(), kPrivateAccess); });
    expectError<SetDeniedMsgException>(
        "DOVRIK:class:SetProhibited", kAccessRefused, [&] { setAccess(genericMeta, kPrivateAccess); });
}

TEST_F(PropertyPITest, AccessReadsPrivateWhateverTheObject)
{
    COSClassI* cls = defineClass(
        "Owner", [](COSClass* c) { addGenericProperty(c, "P")->setMemberGetAccess(kPublicAccess); });
    ASSERT_TRUE(cls);
    const struct {
        const char* what;
        COSInterfacePtr object;
    } cases[] = {
        { "a public property", propertyMeta(cls, "P") },
        { "a meta object without data", metaPropertyWithoutData() },
        { "no object", COSInterfacePtr() },
    };
    const ExtendedMemberAccess privateAccess(kPrivateAccess);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const COSValue first = access.getValue(c.object);
        const COSValue second = access.getValue(c.object);
        ASSERT_TRUE(pointerValue<ExtendedMemberAccess*>(first));
        EXPECT_NE(first.word(), second.word()) << "each read is a new record";
        EXPECT_EQ(*pointerValue<ExtendedMemberAccess*>(first), privateAccess);
        access.releaseValue(c.object, first);
        access.releaseValue(c.object, second);
    }
    access.releaseValue(nullptr, COSValue());
}

TEST_F(PropertyPITest, DefaultValueRefusesAbstractDynamicAndUndefinedDefaults)
{
    COSClassI* cls = defineClass("Owner", [](COSClass* c) {
        addGenericProperty(c, "Abstract", "double scalar")->setAbstract(true);
        // The type has a default (0), but the property defines none.
        addGenericProperty(c, "Plain", "double scalar")->setInitAllowed(false);
    });
    ASSERT_TRUE(cls);
    std::unique_ptr<COSGenericProp> dynamic(
        COSGenericProp::createNewDynamicProp(COSString("Dyn"), COSNameID("double scalar"), COSNameID()));
    std::unique_ptr<COSGenericProp> abstractDynamic(
        COSGenericProp::createNewDynamicProp(COSString("AbsDyn"), COSNameID("double scalar"), COSNameID()));
    abstractDynamic->setAbstract(true);

    const struct {
        COSInterfacePtr meta;
        const char* id;
        const char* message;
    } cases[] = {
        { propertyMeta(cls, "Abstract"), "DOVRIK:class:NoDefaultPermitted",
            "The property 'Abstract' cannot have a default value: it is abstract." },
        { dynamicPropertyMeta(abstractDynamic.get()), "DOVRIK:class:NoDefaultPermitted",
            "The property 'AbsDyn' cannot have a default value: it is abstract." },
        { dynamicPropertyMeta(dynamic.get()), "DOVRIK:class:NoDefaultPermitted",
            "The property 'Dyn' cannot have a default value: it is dynamic." },
        { propertyMeta(cls, "Plain"), "DOVRIK:class:NoDefaultDefined",
            "The property 'Plain' has no default value." },
    };
    const long arrays = vqsim::liveArrays();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ASSERT_TRUE(cosiToProp(c.meta));
        expectError<COSMsgException>(c.id, c.message, [&] { defaultValue.getValue(c.meta); });
    }
    EXPECT_EQ(vqsim::liveArrays(), arrays);
}

TEST_F(PropertyPITest, DefaultValueIsANewArrayOfTheDefaultEachRead)
{
    COSClassI* cls = defineClass("Owner", [](COSClass* c) {
        addGenericProperty(c, "Level", "double scalar")->setFactoryDefault(COSValue::fromDouble(2.5));
        addGenericProperty(c, "Zero", "double scalar");
    });
    ASSERT_TRUE(cls);
    COSInterfacePtr meta = propertyMeta(cls, "Level");
    const long arrays = vqsim::liveArrays();
    const COSValue first = defaultValue.getValue(meta);
    const COSValue second = defaultValue.getValue(meta);
    EXPECT_EQ(vqsim::liveArrays(), arrays + 2);
    EXPECT_NE(first.word(), second.word());
    defaultValue.releaseValue(meta, first);
    defaultValue.releaseValue(meta, second);
    EXPECT_EQ(vqsim::liveArrays(), arrays) << "releaseValue destroys each array";

    EXPECT_EQ(readDefault(meta), 2.5);
    EXPECT_EQ(readDefault(propertyMeta(cls, "Zero")), 0.0) << "the type's default";
    EXPECT_EQ(vqsim::liveArrays(), arrays);
}

TEST_F(PropertyPITest, DefaultValueIsNullWithoutDescriptionOrConversion)
{
    // The fixture's word type has no conversion to "any".
    COSClassI* cls = defineClass("Owner", [](COSClass* c) { addGenericProperty(c, "Word"); });
    ASSERT_TRUE(cls);
    for (COSInterfacePtr meta : { metaPropertyWithoutData(), propertyMeta(cls, "Word") }) {
        const COSValue value = defaultValue.getValue(meta);
        EXPECT_EQ(value.word(), 0u);
        defaultValue.releaseValue(meta, value);
    }
    EXPECT_FALSE(defaultValue.canContainInterfaces()) << "walks over meta objects never read it";
}

TEST_F(PropertyPITest, RunningOutOfMemoryWhileReadingLeaksNothing)
{
    COSClassI* cls = defineClass("Owner", [](COSClass* c) {
        addGenericProperty(c, "Level", "double scalar")->setFactoryDefault(COSValue::fromDouble(2.5));
        // A cell holding an object: its reference is made internal after the array exists.
        vqArray_tag* cell = vqCreateCellMatrix(1, 1);
        vqSetArrayScope(cell, 0);
        vqSetCell(
            cell, 0, omCreateScalarArray(COSClassI::igetClassInterface(getSchemaClassClassID(), false)));
        addGenericProperty(c, "Held", "any")->setFactoryDefault(COSValue(cell));
        vqDestroyArray(cell);
    });
    ASSERT_TRUE(cls);
    // The array stand-in sets up its bookkeeping with the first array of the process.
    EXPECT_EQ(readDefault(propertyMeta(cls, "Level")), 2.5);
    long arrays = 0;
    const auto noArrayLeft = [&arrays](bool) {
        return vqsim::liveArrays() == arrays ? std::string() : std::string("an array is left");
    };
    for (const char* name : { "Level", "Held" }) {
        COSInterfacePtr meta = propertyMeta(cls, name);
        testsupport::sweepAllocationFailures(
            { std::string("DefaultValue read of ") + name, [&arrays] { arrays = vqsim::liveArrays(); },
                [&] { defaultValue.releaseValue(meta, defaultValue.getValue(meta)); }, noArrayLeft });
    }
    COSInterfacePtr meta = propertyMeta(cls, "Level");
    testsupport::sweepAllocationFailures({ "Access read", [] {},
        [&] { access.releaseValue(meta, access.getValue(meta)); }, [](bool) { return std::string(); } });
}

} // namespace
} // namespace tesk
