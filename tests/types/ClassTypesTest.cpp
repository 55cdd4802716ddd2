// The array types of a class: where they are registered, what they accept, and that a class's
// removal takes its own four and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/TypedAndDimensionedArrayType.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskAddClassType.h>
#include <vq/vq.h>

#include "classes/ClassTypes.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/RecordingObjectSystem.h"
#include "sim/TestDataType.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/types/TypesTestSupport.h"

namespace tesk {
namespace {

const char* const kSuffixes[] = { "", " scalar", " vector", " matrix" };

const TypedAndDimensionedArrayType* classType(const std::string& name)
{
    return dynamic_cast<const TypedAndDimensionedArrayType*>(
        COSDataTypePtrHelper().getObject(COSDataTypePtr(name.c_str())));
}

// How many of the four types of the prefix are registered, and whether each that is holds the
// class's objects.
int registeredOf(const std::string& prefix, const char* className)
{
    int found = 0;
    for (const char* suffix : kSuffixes) {
        const TypedAndDimensionedArrayType* type = classType(prefix + suffix);
        if (!type)
            continue;
        EXPECT_EQ(type->getElementClass(), COSNameID(className)) << prefix + suffix;
        ++found;
    }
    return found;
}

class ClassTypesTest : public classtest::ClassTestBase {
protected:
    static COSPackageI* addPackage(const char* name)
    {
        COSPackage::addPackage(new typestest::NamedPackageInfo(name));
        return COSPackageI::igetPackage(COSNameID(name));
    }

    classtest::ClassRecord record;
};

TEST_F(ClassTypesTest, APackagelessClassHasFourGlobalTypesOnceAndAgainAfterRemoval)
{
    teskAddClassType("Pt");
    for (const char* suffix : kSuffixes) {
        const std::string name = std::string("Pt") + suffix;
        SCOPED_TRACE(name);
        const COSDataTypePtr type(name.c_str());
        ASSERT_TRUE(type);
        EXPECT_STREQ(COSDataTypePtrHelper().getObject(type)->getName(), name.c_str());
        EXPECT_EQ(type.getID(), COSNameID(name.c_str()));
        EXPECT_EQ(classType(name)->getElementClass(), COSNameID("Pt"));
        EXPECT_EQ(classType(name)->isDimensionalityFixed(), *suffix != '\0');
    }
    const COSInterfacePtr first = COSTypeRepository::getType(COSNameID("Pt vector"));
    teskAddClassType("Pt");
    EXPECT_EQ(COSTypeRepository::getType(COSNameID("Pt vector")), first)
        << "the second call registers nothing";

    teskRemoveClassType(COSNameID("Pt"));
    EXPECT_EQ(registeredOf("Pt", "Pt"), 0);
    teskAddClassType("Pt");
    EXPECT_EQ(registeredOf("Pt", "Pt"), 4);
}

TEST_F(ClassTypesTest, AClassOfAPackageHasItsTypesThereAndValidatesItsObjects)
{
    COSPackageI* geo = addPackage("geo");
    ASSERT_NE(geo, nullptr);
    // Entering the class adds its types.
    geo->addClass(new classtest::TestClassInfo("Pt", &record));
    COSClassI* pt = COSClassI::igetClass(COSNameID("geo.Pt"), false);
    ASSERT_NE(pt, nullptr);
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID("Pt vector"))) << "nothing global";

    const COSDataTypePtr vector("geo.Pt vector");
    ASSERT_TRUE(vector);
    EXPECT_EQ(vector.getID(), COSNameID("geo.Pt vector"));
    const TypedAndDimensionedArrayType* vectorType = classType("geo.Pt vector");
    EXPECT_STREQ(vectorType->getName(), "Pt vector");
    EXPECT_EQ(geo->getRelativeType(COSNameID("geo.Pt vector")), vector) << "the package holds it";
    {
        // An empty object array knows its class through the dispatcher only.
        mdsim::DispatcherScope dispatcher;
        sim::RecordingObjectSystem objectSystem;
        mdsim::setObjectSystem(&objectSystem);
        const auto* empty = pointerValue<const vqArray_tag*>(vectorType->getDefaultValue());
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(vqIsA(empty, "geo.Pt"));
        EXPECT_EQ(vqGetM(empty), 0u);
        EXPECT_EQ(vqGetN(empty), 1u);
        mdsim::setObjectSystem(nullptr);
    }
    EXPECT_TRUE(classType("geo.Pt scalar")->getDefaultValue().isZero());
    EXPECT_TRUE(classType("geo.Pt")->getDefaultValue().isZero());
    EXPECT_EQ(vqGetN(pointerValue<const vqArray_tag*>(classType("geo.Pt matrix")->getDefaultValue())), 0u);

    vq::TemporaryScope temporaries;
    vqArray_tag* pair = omCreateTESKMatrix(1, 2, pt->getClassID());
    for (unsigned long i = 0; i < 2; ++i)
        omSetArrayElement(pair, i, pt->getInstanceInterface());
    COSClassI* other = addGlobal(new classtest::TestClassInfo("Unrelated", &record));
    vqArray_tag* stranger = omCreateTESKScalar(other->getInstanceInterface());
    vqArray_tag* one = omCreateTESKScalar(pt->getInstanceInterface());

    const TypedAndDimensionedArrayType* scalar = classType("geo.Pt scalar");
    COSMsgException reason;
    EXPECT_FALSE(scalar->isValueValid(COSValue(pair), reason));
    EXPECT_STREQ(reason.getID(), "DOVRIK:class:RequireScalar");
    EXPECT_STREQ(reason.getMessage(), "Value must be a scalar.");
    EXPECT_FALSE(scalar->isValueValid(COSValue(stranger), reason));
    EXPECT_STREQ(reason.getID(), "DOVRIK:class:RequireClass");
    EXPECT_STREQ(reason.getMessage(), "Value must be of class 'geo.Pt scalar'.");
    EXPECT_TRUE(scalar->isValueValid(COSValue(one), reason));
    EXPECT_TRUE(scalar->isValueValid(COSValue(), reason));
    EXPECT_TRUE(vectorType->isValueValid(COSValue(pair), reason));
}

TEST_F(ClassTypesTest, DestroyingTheClassTakesItsTypesAlong)
{
    COSPackageI* geo = addPackage("geo");
    geo->addClass(new classtest::TestClassInfo("Pt", &record));
    addGlobal(new classtest::TestClassInfo("Loose", &record));
    ASSERT_EQ(registeredOf("geo.Pt", "geo.Pt"), 4);
    ASSERT_EQ(registeredOf("Loose", "Loose"), 4);

    COSClassI::removeClass(COSNameID("geo.Pt"));
    COSClassI::removeClass(COSNameID("Loose"));
    EXPECT_EQ(registeredOf("geo.Pt", "geo.Pt"), 0);
    EXPECT_EQ(registeredOf("Loose", "Loose"), 0);
    EXPECT_EQ(COSTypeRepository::getConversion(COSNameID("any"), COSNameID("geo.Pt vector")), nullptr);
}

// Without its package a dotted class has its types globally under the short names: a second
// add once raised TypeRedefined there, and removal looked for the full names and left them.
TEST_F(ClassTypesTest, ADottedClassWithoutItsPackageIsFoundWhereItsTypesWent)
{
    teskAddClassType("nowhere.Pt");
    EXPECT_EQ(registeredOf("Pt", "nowhere.Pt"), 4);
    EXPECT_STREQ(classType("Pt")->getName(), "Pt");
    teskAddClassType("nowhere.Pt");
    EXPECT_EQ(registeredOf("Pt", "nowhere.Pt"), 4);

    // Only the types whose objects are of the class go.
    teskRemoveClassType(COSNameID("Pt"));
    teskRemoveClassType(COSNameID("elsewhere.Pt"));
    EXPECT_EQ(registeredOf("Pt", "nowhere.Pt"), 4);
    teskRemoveClassType(COSNameID("nowhere.Pt"));
    EXPECT_EQ(registeredOf("Pt", "nowhere.Pt"), 0);

    teskAddClassType("Pt");
    teskRemoveClassType(COSNameID("nowhere.Pt"));
    EXPECT_EQ(registeredOf("Pt", "Pt"), 4) << "a class of the short name keeps its own";
}

TEST_F(ClassTypesTest, RemovalLeavesTypesThatAreNotTheClasss)
{
    COSTypeRepository::addGlobalType(new sim::TestDataType("Plain"));
    const struct {
        const char* className;
        std::vector<std::string> kept;
    } cases[] = {
        // A class named after a class of the array library shares its built-in types.
        { "double", { "double", "double scalar", "double vector", "double matrix" } },
        { "Plain", { "Plain" } },
        { "", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        teskAddClassType(c.className);
        teskRemoveClassType(COSNameID(c.className));
        for (const std::string& name : c.kept)
            EXPECT_TRUE(COSDataTypePtr(name.c_str())) << name;
    }
    EXPECT_FALSE(COSDataTypePtr(" scalar")) << "an empty name makes no types";
    teskAddClassType(nullptr);
}

TEST_F(ClassTypesTest, LongNamesKeepEveryCharacter)
{
    // Two names that differ only past the first 256 characters.
    const std::string stem(300, 'L');
    const std::string first = stem + "A";
    const std::string second = stem + "B";
    teskAddClassType(first.c_str());
    teskAddClassType(second.c_str());
    EXPECT_EQ(registeredOf(first, first.c_str()), 4);
    EXPECT_EQ(registeredOf(second, second.c_str()), 4);
    EXPECT_STREQ(classType(second + " matrix")->getName(), (second + " matrix").c_str());
    teskRemoveClassType(COSNameID(first.c_str()));
    EXPECT_EQ(registeredOf(first, first.c_str()), 0);
    EXPECT_EQ(registeredOf(second, second.c_str()), 4);
}

// A class that kept some of its types would pass the test for done, and never get the others.
TEST_F(ClassTypesTest, ATakenVariantNameLeavesNoneOfTheFourAndNoClass)
{
    COSTypeRepository::addGlobalType(new sim::TestDataType("Clash vector"));
    testsupport::expectError<TypeRedefinedMsgException>("DOVRIK:class:TypeRedefined",
        "The type 'Clash vector' is already defined.", [] { teskAddClassType("Clash"); });
    EXPECT_FALSE(COSDataTypePtr("Clash"));
    EXPECT_FALSE(COSDataTypePtr("Clash scalar"));
    EXPECT_TRUE(COSDataTypePtr("Clash vector"));

    testsupport::expectError<TypeRedefinedMsgException>("DOVRIK:class:TypeRedefined",
        "The type 'Clash vector' is already defined.",
        [this] { COSClass::addGlobalClass(new classtest::TestClassInfo("Clash", &record)); });
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Clash")));
    EXPECT_FALSE(COSDataTypePtr("Clash"));
}

TEST_F(ClassTypesTest, AClassMayBeCreatedAgainBesideItsTypes)
{
    addGlobal(new classtest::TestClassInfo("Again", &record));
    ASSERT_TRUE(isClassDataType(classType("Again")));
    EXPECT_FALSE(isClassDataType(COSDataTypePtrHelper().getObject(COSDataTypePtr("double scalar"))));
    classtest::ClassRecord second;
    COSInterfacePtr meta = COSClassI::createClass(new classtest::TestClassInfo("Again", &second), nullptr);
    EXPECT_NE(cosiToClass(meta), nullptr);
}

TEST_F(ClassTypesTest, RunningOutOfMemoryLeavesNoneOfTheFour)
{
    addPackage("geo");
    const struct {
        const char* className;
        const char* prefix; // of the names the types are found under
    } cases[] = { { "geo.Frail", "geo.Frail" }, { "Frail", "Frail" }, { "nowhere.Frail", "Frail" },
        // Type names too long to be kept inside a string's own storage.
        { "FrailWithALongName", "FrailWithALongName" } };
    for (const auto& c : cases) {
        testsupport::sweepAllocationFailures(
            { std::string("class types of ") + c.className, [] {}, [&c] { teskAddClassType(c.className); },
                [&c](bool raised) -> std::string {
                    const int found = registeredOf(c.prefix, c.className);
                    if (found != 0 && found != 4)
                        return std::to_string(found) + " of the four registered";
                    if (!raised && found == 0)
                        return "nothing registered";
                    return {};
                } });
    }
}

} // namespace
} // namespace tesk
