// Which property a dot-indexed name means for an object or class array: exact and inexact names,
// methods, dynamic properties, the calling class, the kept answers, and one object's lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/ClientTracker.h"
#include "classes/OpaqueClassMetaData.h"
#include "classes/OpaquePropertyMetaData.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "host/omLookupPropertyMetaData.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/PropertyTestSupport.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/host/IndexingFixture.h"
#include "tests/support/ExecutionFrames.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using proptest::PropShape;
using testsupport::expectError;

using Array = testsupport::ArrayPtr;

struct NoOperation : COSMethodImpl {
    void invoke(const COSClient*, int&, COSValue*, int, const COSValue*) override { }
};

// "Width" is a property and "Wid" a method of the same class.
void addPropertyAndMethod(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addProperty(proptest::makeProp({ "Width" }));
    COSMethodSignature* signature = COSMethodSignature::createMethodSignature();
    signature->addInput(COSNameID("any"));
    cls->addMethod(COSGenericMethod::createNewGenericMethod(COSString("Wid"), signature, new NoOperation));
}

class PropertyLookupTest : public proptest::PropertyTestBase {
protected:
    void SetUp() override
    {
        PropertyTestBase::SetUp();
        mdsim::setObjectSystem(&objectSystem);
        proptest::shapes()["Sizes"] = { {}, { { "Width" }, { "Weight" }, { "Depth" } } };
        auto* sizes = new COSGenericClassI(COSString("Sizes"), &proptest::addMembers);
        sizes->setPropertyTruncationAllowed(true);
        COSGenericClassI::registerClass(sizes);
        COSGenericClass::createNewGenericClass(COSString("Plain"), &addPropertyAndMethod);
        define("A", { {}, { PropShape { "P", kPrivateAccess, kPrivateAccess } } });
        define("B", { { "A" }, { { "P" } } });
        vqsim::clearWarnings();
    }
    void TearDown() override
    {
        objects.clear();
        vqsim::clearWarnings();
        mdsim::setObjectSystem(nullptr);
        PropertyTestBase::TearDown();
    }

    /// A 1-by-n array of new objects of the class, kept for the test.
    vqArray_tag* objectsOf(const char* name, unsigned long n = 1)
    {
        COSClassI* cls = classtest::classOf(name);
        vqArray_tag* array = omCreateTESKMatrix(1, n, cls->getClassID());
        for (unsigned long i = 0; i < n; ++i)
            omSetArrayElement(array, i, cls->createInstance());
        vqSetArrayScope(array, 0);
        objects.emplace_back(array);
        return array;
    }
    static Array lookup(const vqArray_tag* array, const char* name)
    {
        return Array(omLookupPropertyMetaData(array, name));
    }
    /// The lookup as code of the class would make it.
    static Array lookupFrom(COSClassI* calling, const vqArray_tag* array, const char* name)
    {
        Array found;
        testsupport::inFrames(1, [&] {
            ClientTracker caller(calling->getClient(), 0);
            found = lookup(array, name);
        });
        return found;
    }
    /// "class.property" of the meta data, or "null".
    static std::string named(const Array& array)
    {
        const OpaquePropertyMetaData* metaData = array ? OpaquePropertyMetaData::from(array.get()) : nullptr;
        if (!metaData)
            return array ? "not property meta data" : "null";
        return std::string(metaData->getNameID().getText()) + "." + metaData->getPropertyNameID().getText();
    }

    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem objectSystem;
    std::vector<Array> objects;
};

TEST_F(PropertyLookupTest, ExactAndInexactNamesResolveToTheClassProperty)
{
    struct Row {
        const char* cls;
        const char* name;
        const char* expected;
    };
    const Row rows[] = {
        { "Sizes", "Width", "Sizes.Width" },
        { "Sizes", "Wid", "Sizes.Width" },
        { "Sizes", "De", "Sizes.Depth" },
        { "Sizes", "Height", "null" },
        // A method is no property, though a property begins with its name.
        { "Plain", "Wid", "null" },
        { "Plain", "Width", "Plain.Width" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.cls) + " '" + row.name + "'");
        EXPECT_EQ(row.expected, named(lookup(objectsOf(row.cls), row.name)));
    }
}

TEST_F(PropertyLookupTest, APrefixOfTwoPropertiesIsAmbiguous)
{
    vqArray_tag* sizes = objectsOf("Sizes");
    expectError<AmbiguousPropertyNameMsgException>(
        "DOVRIK:class:AmbiguousProperty", "Ambiguous  property: 'W'.", [&] { lookup(sizes, "W"); });
    // The same on the class array, which reaches the class itself.
    Array classArray(omCreateClassArray("Sizes"));
    ASSERT_TRUE(classArray);
    expectError<AmbiguousPropertyNameMsgException>("DOVRIK:class:AmbiguousProperty",
        "Ambiguous  property: 'W'.", [&] { lookup(classArray.get(), "W"); });
    EXPECT_EQ("Sizes.Weight", named(lookup(classArray.get(), "We")));
}

TEST_F(PropertyLookupTest, ADynamicPropertyIsFoundForOneObjectByItsExactName)
{
    vqArray_tag* one = objectsOf("Sizes");
    omOpaqueArrayToCOSInterface(one)->addDynamicProperty(
        new COSGenericDynamicPropI(COSString("Color"), COSNameID("w"), COSNameID()));
    Array found = lookup(one, "Color");
    EXPECT_EQ("Sizes.Color", named(found));
    const OpaquePropertyMetaData* metaData = OpaquePropertyMetaData::from(found.get());
    EXPECT_EQ(nullptr, metaData->getAttributes());
    EXPECT_EQ(nullptr, metaData->getClass());
    EXPECT_EQ("null", named(lookup(one, "Col")));

    vqArray_tag* two = objectsOf("Sizes", 2);
    omOpaqueArrayToCOSInterface(two)->addDynamicProperty(
        new COSGenericDynamicPropI(COSString("Color"), COSNameID("w"), COSNameID()));
    EXPECT_EQ("null", named(lookup(two, "Color")));
}

TEST_F(PropertyLookupTest, AnExactNameIsResolvedOnceAndKept)
{
    vqArray_tag* sizes = objectsOf("Sizes");
    Array first = lookup(sizes, "Width");
    Array second = lookup(objectsOf("Sizes"), "Width");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    // A copy of the kept array: the same meta data, not a new resolution.
    EXPECT_EQ(OpaquePropertyMetaData::from(first.get()), OpaquePropertyMetaData::from(second.get()));
    // Inexact names are resolved each time.
    Array partial = lookup(sizes, "Wid");
    EXPECT_NE(OpaquePropertyMetaData::from(partial.get()),
        OpaquePropertyMetaData::from(lookup(sizes, "Wid").get()));
}

TEST_F(PropertyLookupTest, APrivateNameMeansTheCallingClassPropertyAndThatAnswerIsNotKept)
{
    COSClassI* a = classtest::classOf("A");
    COSClassI* b = classtest::classOf("B");
    vqArray_tag* object = objectsOf("B");
    Array inside = lookupFrom(a, object, "P");
    EXPECT_EQ("A.P", named(inside));
    EXPECT_EQ(a, OpaquePropertyMetaData::from(inside.get())->getClass());
    // A's own record: B's record of the name holds the answers about B's property.
    EXPECT_EQ(a->findPropertyAttributes("P"), OpaquePropertyMetaData::from(inside.get())->getAttributes());
    EXPECT_NE(nullptr, a->findPropertyAttributes("P"));

    Array outside = lookup(object, "P");
    EXPECT_EQ("B.P", named(outside));
    EXPECT_EQ("B.P", named(lookupFrom(b, object, "P")));
    // Regression: the answer kept for outside code must not be handed to the calling class.
    EXPECT_EQ("A.P", named(lookupFrom(a, object, "P")));
    EXPECT_EQ(
        OpaquePropertyMetaData::from(outside.get()), OpaquePropertyMetaData::from(lookup(object, "P").get()));
}

TEST_F(PropertyLookupTest, BadArraysGiveNull)
{
    Array number(vqCreateLogicalScalar(true));
    EXPECT_EQ(nullptr, omLookupPropertyMetaData(number.get(), "Width"));
    EXPECT_EQ(nullptr, omLookupPropertyMetaData(nullptr, "Width"));
    EXPECT_EQ(nullptr, omLookupPropertyMetaData(objectsOf("Sizes"), nullptr));
    Array empty(omCreateTESKMatrix(1, 1, classtest::classOf("Sizes")->getClassID()));
    EXPECT_EQ(nullptr, omLookupPropertyMetaData(empty.get(), "Width"));
    Array mixed(omCreateTESKMatrix(1, 0, COSNameID()));
    EXPECT_EQ(nullptr, omLookupPropertyMetaData(mixed.get(), "Width"));
}

TEST_F(PropertyLookupTest, OneObjectsPropertyByAnInexactName)
{
    COSInterfacePtr object = classtest::classOf("Sizes")->createInstance();
    object->addDynamicProperty(new COSGenericDynamicPropI(COSString("Color"), COSNameID("w"), COSNameID()));
    struct Row {
        const char* text;
        const char* expected; // the property found and the name matched; "" for none
        bool ambiguous; // the flag after the call; it starts true
    };
    const Row rows[] = {
        { "Color", "Color", false },
        { "Wid", "Width", false },
        { "Width", "Width", true },
        { "W", "", true },
        { "Col", "", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        bool ambiguous = true;
        COSNameID matched;
        COSInterfacePtr found = omGetPartialProperty(object, COSString(row.text), ambiguous, matched);
        EXPECT_EQ(row.ambiguous, ambiguous);
        EXPECT_EQ(row.expected, std::string(found ? cosiToProp(found)->getName() : ""));
        EXPECT_EQ(row.expected, std::string(matched.isEmpty() ? "" : matched.getText()));
    }
    bool ambiguous = true;
    COSNameID matched("kept");
    EXPECT_FALSE(omGetPartialProperty(nullptr, COSString("Width"), ambiguous, matched));
    EXPECT_STREQ("kept", matched.getText());
    vqsim::clearWarnings();
}

class PropertyLookupLoadingTest : public testsupport::ScratchClassFileTest { };

TEST_F(PropertyLookupLoadingTest, AClassArrayOfAClassNotLoadedLoadsAndBuildsIt)
{
    writeClass("Q", "classdef Q\n    properties\n        X\n    end\nend\n");
    ASSERT_FALSE(COSClassI::isClassCreated(COSNameID("Q")));
    Array classArray(omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(COSNameID("Q"))));
    Array found(omLookupPropertyMetaData(classArray.get(), "X"));
    const OpaquePropertyMetaData* metaData = OpaquePropertyMetaData::from(found.get());
    ASSERT_NE(nullptr, metaData);
    EXPECT_STREQ("X", metaData->getPropertyNameID().getText());
    COSClassI* q = COSClassI::igetClass(COSNameID("Q"), false);
    ASSERT_NE(nullptr, q);
    EXPECT_TRUE(q->isInitialized());
    EXPECT_EQ(q, metaData->getClass());
}

TEST_F(PropertyLookupLoadingTest, AnEnumerationMemberOfAClassArrayIsResolvedWithItsRecordAndKept)
{
    writeClass("E",
        "classdef E\n    enumeration\n        Red\n        Green\n   "
        " end\nend\n");
    Array classArray(omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(COSNameID("E"))));
    Array first(omLookupPropertyMetaData(classArray.get(), "Red"));
    const OpaquePropertyMetaData* metaData = OpaquePropertyMetaData::from(first.get());
    ASSERT_NE(nullptr, metaData);
    EXPECT_STREQ("Red", metaData->getPropertyNameID().getText());
    ASSERT_NE(nullptr, metaData->getAttributes());
    EXPECT_TRUE(metaData->getAttributes()->bits & PropertyAttributes::kEnumerationMember);
    Array second(omLookupPropertyMetaData(classArray.get(), "Red"));
    EXPECT_EQ(metaData, OpaquePropertyMetaData::from(second.get()));
}

} // namespace
} // namespace tesk
