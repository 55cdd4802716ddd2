// What the class listings keep: visible superclasses at every depth, enumeration members with
// and without their aliases, and readable properties.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSString.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskClassListings.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "platform/sim/BuiltinFunctions.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/host/ListingCalls.h"
#include "tests/support/EnumerationClass.h"
#include "tests/support/ExpectError.h"

namespace {

using namespace tesk;
using testsupport::listedNames;
using Names = std::vector<std::string>;

// Writes the class files the tests share: the chain C < B < A < H with a hidden root, D for
// dynamic properties, and Mid below Base, which declares an abstract property Mid does not define.
// Tests reach them through the path, by name or through listingObject.
class ClassListingContentTest : public testsupport::ClassFileTest {
protected:
    ClassListingContentTest()
        : ClassFileTest("listing")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        write("H.m", "classdef (Hidden) H\nend\n");
        write("A.m", "classdef A < H\nend\n");
        write("B.m", "classdef B < A\nend\n");
        write("C.m", "classdef C < B\nend\n");
        write("D.m", "classdef D < handle\n    properties\n        X\n    end\nend\n");
        write("Base.m",
            "classdef Base\n    properties (Abstract)\n        Size\n    end\n"
            "    properties\n        Name\n    end\nend\n");
        write("Mid.m", "classdef Mid < Base\nend\n");
        rusim::addpath(root);
        temporaries.emplace();
    }
    void TearDown() override
    {
        temporaries.reset();
        // The names run from subclass to superclass within each chain, so no class is removed
        // while one derived from it is still registered.
        for (const char* name : { "C", "B", "A", "H", "D", "Mid", "Base" })
            COSClassI::removeClass(COSNameID(name));
        ClassFileTest::TearDown();
    }
    // A 1-by-1 array of a new object of the class, its file read.
    static vqArray_tag* listingObject(const char* name)
    {
        // This call reads the class file; the lookup after it passes false and finds just what is
        // registered already. A failed load is reported here and gives null instead of an object.
        EXPECT_TRUE(omIsTESKClass(name, true)) << name;
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        return cls ? omCreateTESKScalar(cls->createInstance()) : nullptr;
    }
    // Ends before the classes go: a class whose objects live stays.
    std::optional<vq::TemporaryScope> temporaries;
};

TEST_F(ClassListingContentTest, SuperclassesAreTheVisibleOnesAtEveryDepthWithoutTheClass)
{
    // The nearest superclass comes first. H is reached through A but left out because it is
    // hidden.
    EXPECT_EQ(listedNames(teskSuperclasses, vqCreateString("C")), (Names { "B", "A" }));
    // An object gives its class; the hidden root has nothing visible above it.
    EXPECT_EQ(listedNames(teskSuperclasses, listingObject("C")), (Names { "B", "A" }));
    EXPECT_EQ(listedNames(teskSuperclasses, vqCreateString("H")), Names {});
}

TEST_F(ClassListingContentTest, AScalarObjectsDynamicPropertiesComeAfterTheClasssOwn)
{
    vqArray_tag* one = listingObject("D");
    // The property belongs to this object and not to D, so the listing by class name below still
    // shows X alone.
    omOpaqueArrayToCOSInterface(one)->addDynamicProperty(
        new COSGenericDynamicPropI(COSString("Extra"), COSNameID("any"), COSNameID()));
    EXPECT_EQ(listedNames(teskProperties, one), (Names { "X", "Extra" }));
    EXPECT_EQ(listedNames(teskProperties, vqCreateString("D")), (Names { "X" }));

    // Both elements are the same object with the extra property, yet the listing shows X alone, so
    // it is the element count and not the object that leaves Extra out.
    vqArray_tag* two = omCreateTESKMatrix(1, 2, COSNameID("D"));
    omSetArrayElement(two, 0, omOpaqueArrayToCOSInterface(one));
    omSetArrayElement(two, 1, omOpaqueArrayToCOSInterface(one));
    EXPECT_EQ(listedNames(teskProperties, two), (Names { "X" }));
}

TEST_F(ClassListingContentTest, AnAbstractPropertyIsListedOnlyForTheNameOfTheClassThatDeclaresIt)
{
    EXPECT_EQ(listedNames(teskProperties, vqCreateString("Base")), (Names { "Size", "Name" }));
    // Mid inherits Size without defining it, so the name is left out here even though Mid also
    // leaves it abstract.
    EXPECT_EQ(listedNames(teskProperties, vqCreateString("Mid")), (Names { "Name" }));
    // A value's listing never shows one.
    EXPECT_EQ(listedNames(teskProperties, listingObject("Base")), (Names { "Name" }));
}

TEST_F(ClassListingContentTest, VertcatJoinsObjectsOfOneClassOnly)
{
    vqArray_tag* b = listingObject("B");
    vqArray_tag* c = listingObject("C");
    vqArray_tag* out[1] = {};
    vqArray_tag* same[2] = { b, b };
    simbuiltins::vertcat(1, out, 2, same);
    EXPECT_EQ(vqGetM(out[0]), 2u);
    EXPECT_STREQ(vqGetClassName(out[0]), "B");
    // C derives from B, and the join is still refused: the classes must be equal, being related is
    // not enough.
    vqArray_tag* mixed[2] = { b, c };
    testsupport::expectError<vq::ArrayException>(vq::kErrInvalidArgument,
        "vertcat: The arrays must be of one class.", [&] { simbuiltins::vertcat(1, out, 2, mixed); });
}

class EnumerationListingTest : public ClassListingContentTest {
protected:
    void SetUp() override
    {
        // The base part comes first because it opens the temporary scope in which the arrays below
        // are made.
        ClassListingContentTest::SetUp();
        // No built-in base; the third member repeats the first one's value.
        vqArray_tag* const first = omCreateCOSInterfaceScalar(low);
        // Low and Bottom share one array and so one value, which makes Bottom an alias: three
        // members, two distinct values.
        testsupport::defineEnumeration(
            "Level", { { "Low", first }, { "High", omCreateCOSInterfaceScalar(high) }, { "Bottom", first } });
    }
    void TearDown() override
    {
        // Level has to go after the temporaries and before the base part. The base resets the
        // optional again, which does nothing once it is empty.
        temporaries.reset();
        COSClassI::removeClass(COSNameID("Level"));
        ClassListingContentTest::TearDown();
    }
    // Calls the listing of the enumeration with the output count.
    std::vector<vqArray_tag*> enumeration(int nlhs, const vqArray_tag* input)
    {
        const vqArray_tag* inputs[1] = { input };
        std::vector<vqArray_tag*> outputs(2, nullptr);
        teskEnumeration(nlhs, outputs.data(), 1, inputs);
        return outputs;
    }
    static std::vector<COSInterface*> elementsOf(const vqArray_tag* objects)
    {
        // Collects pointers, so the tests compare elements by identity: two entries are equal when
        // they are the same object, not when the objects look alike.
        std::vector<COSInterface*> elements;
        for (std::size_t i = 0; i < vqGetNumberOfElements(objects); ++i)
            elements.push_back(omGetArrayElement(objects, i));
        return elements;
    }
    const COSDataTypePtr low { "double scalar" };
    const COSDataTypePtr high { "string" };
};

TEST_F(EnumerationListingTest, OneOutputJoinsTheValuesWithoutTheAliasTwoKeepEveryMember)
{
    // The listing joins the values by calling vertcat through the dispatcher, so without this
    // registration one output would be an empty column.
    mdsim::registerBuiltin(scope.dispatcher(), "vertcat", simbuiltins::vertcat);
    std::vector<vqArray_tag*> one = enumeration(1, vqCreateString("Level"));
    ASSERT_TRUE(teskIsTESK(one[0]));
    EXPECT_EQ(vqGetM(one[0]), 2u);
    EXPECT_EQ(vqGetN(one[0]), 1u);
    EXPECT_EQ(elementsOf(one[0]), (std::vector<COSInterface*> { low, high }));

    std::vector<vqArray_tag*> two = enumeration(2, vqCreateString("Level"));
    // With two outputs value and name share an index, so the alias has to stay: low appears at 0
    // and 2, beside Low and Bottom.
    EXPECT_EQ(elementsOf(two[0]), (std::vector<COSInterface*> { low, high, low }));
    EXPECT_EQ(testsupport::cellColumn(two[1]), (Names { "Low", "High", "Bottom" }));

    EXPECT_EQ(testsupport::printedListing(teskEnumeration, vqCreateString("Level")),
        "\nEnumeration members for class Level:\n\n    Low\n    High\n\n");
}

TEST_F(EnumerationListingTest, TheValuesAreJoinedByTheVertcatTheCallingCodeReaches)
{
    // No function of the name: an empty column of the class.
    vqArray_tag* none = enumeration(1, vqCreateString("Level"))[0];
    ASSERT_TRUE(teskIsTESK(none));
    EXPECT_EQ(vqGetM(none), 0u);
    EXPECT_EQ(vqGetN(none), 1u);
    EXPECT_STREQ(vqGetClassName(none), "Level");

    // A method of the values' class comes before the built-in.
    mdsim::registerBuiltin(scope.dispatcher(), "vertcat", simbuiltins::vertcat);
    int nin = -1;
    const std::string valueClass = vqGetClassName(omCreateCOSInterfaceScalar(low));
    mdsim::registerMethod(
        scope.dispatcher(), valueClass.c_str(), "vertcat", [&](int, vqArray_tag** out, int n, vqArray_tag**) {
            nin = n;
            out[0] = vqCreateString("joined");
        });
    EXPECT_EQ(vqArrayToStdString(enumeration(1, vqCreateString("Level"))[0]), "joined");
    // Level has three members, but the alias is dropped before the join, so vertcat gets two
    // inputs.
    EXPECT_EQ(nin, 2);
}

TEST_F(EnumerationListingTest, MembersWithoutValuesAreListedAndJoinNothing)
{
    mdsim::registerBuiltin(scope.dispatcher(), "vertcat", simbuiltins::vertcat);
    testsupport::defineEnumeration("Power", { { "On" }, { "Standby" } });
    EXPECT_EQ(testsupport::printedListing(teskEnumeration, vqCreateString("Power")),
        "\nEnumeration members for class Power:\n\n    On\n    Standby\n\n");
    std::vector<vqArray_tag*> outputs = enumeration(2, vqCreateString("Power"));
    ASSERT_NE(outputs[0], nullptr);
    EXPECT_EQ(vqGetNumberOfElements(outputs[0]), 0u);
    EXPECT_EQ(testsupport::cellColumn(outputs[1]), (Names { "On", "Standby" }));
    // The fixture's TearDown removes Level but not Power, so the test removes it itself, after
    // ending the temporaries that may hold arrays of it.
    temporaries.reset();
    COSClassI::removeClass(COSNameID("Power"));
}

TEST_F(EnumerationListingTest, AClassThatIsNoEnumerationGivesAnEmptyDoubleAndAnEmptyColumn)
{
    // C is a class without enumeration members and Nope has no file; the two give the same answer.
    // The value is a 0-by-0 double here, unlike the 0-by-1 column of the class when there is no
    // vertcat.
    for (const char* name : { "C", "Nope" }) {
        SCOPED_TRACE(name);
        std::vector<vqArray_tag*> outputs = enumeration(2, vqCreateString(name));
        ASSERT_NE(outputs[0], nullptr);
        EXPECT_EQ(outputs[0]->classID(), vqDoubleClass);
        EXPECT_EQ(vqGetM(outputs[0]), 0u);
        EXPECT_EQ(vqGetN(outputs[0]), 0u);
        EXPECT_EQ(testsupport::cellColumn(outputs[1]), Names {});
        EXPECT_EQ(testsupport::printedListing(teskEnumeration, vqCreateString(name)),
            "\nNo enumeration members for class " + std::string(name) + " or no class " + name + ".\n\n");
    }
}

} // namespace
