// "ExtendedMemberAccess": its records, and their conversion from and to access names, meta.class
// objects and cells of them.
#include <gtest/gtest.h>

#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskGetMetaClassFromName.h>
#include <vq/vq.h>

#include "classes/COSInterfaceLayouts.h"
#include "classes/OpaqueClassMetaData.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"
#include "types/ExtendedMemberAccessType.h"

namespace tesk {
namespace {

using testsupport::expectError;

const char* const kListElementId = "DOVRIK:class:InvalidAccessListElement";
const char* const kListElementText = "An access list can hold only meta.class objects.";
const char* const kValueId = "DOVRIK:class:InvalidAccessValue";
const char* const kValueText
    = "Invalid access value: use 'public', 'protected', 'private', 'none' or a list of meta.class objects.";

class ExtendedMemberAccessTypeTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        type = COSDataTypePtrHelper().getObject(COSDataTypePtr("ExtendedMemberAccess"));
        conversion = COSTypeRepository::getConversion(COSNameID("any"), COSNameID("ExtendedMemberAccess"));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(conversion, nullptr);
        first = classNamed("Granted");
        second = classNamed("AlsoGranted");
    }
    void TearDown() override
    {
        for (COSValue value : made)
            type->destroy(value);
    }

    /// The record converted from the array; destroyed when the test ends.
    const ExtendedMemberAccess& from(const vqArray_tag* array)
    {
        made.push_back(conversion->from(COSValue(array)));
        return *pointerValue<const ExtendedMemberAccess*>(made.back());
    }
    vqArray_tag* to(const ExtendedMemberAccess& access) const
    {
        return pointerValue<vqArray_tag*>(conversion->to(COSValue(&access)));
    }
    /// The class of that name, entered once per process.
    static COSClassI* classNamed(const char* name)
    {
        static classtest::ClassRecord record;
        COSClassI* cls = classtest::classOf(name);
        return cls ? cls : addGlobal(new classtest::TestClassInfo(name, &record));
    }
    static vqArray_tag* metaClassOf(COSClassI* cls)
    {
        return omCreateCOSInterfaceScalar(cls->getMetaObject());
    }
    static vqArray_tag* cellOf(std::vector<vqArray_tag*> elements)
    {
        vqArray_tag* cell = vqCreateCellMatrix(1, elements.size());
        for (std::size_t i = 0; i < elements.size(); ++i)
            vqSetCell(cell, i, elements[i]);
        return cell;
    }

    vq::TemporaryScope temporaries;
    COSDataType* type = nullptr;
    COSTypeConversion* conversion = nullptr;
    COSClassI* first = nullptr;
    COSClassI* second = nullptr;
    std::vector<COSValue> made;
};

TEST_F(ExtendedMemberAccessTypeTest, ALevelNameGivesThatLevelAndConvertsBack)
{
    const ExtendedMemberAccess& level = from(vqCreateString("private"));
    EXPECT_EQ(level, ExtendedMemberAccess(kPrivateAccess));
    EXPECT_EQ(vqArrayToStdString(to(level)), "private");
    EXPECT_EQ(vqArrayToStdString(to(ExtendedMemberAccess(kNoAccess))), "none");

    expectError<InvalidEnumValueMsgException>("DOVRIK:class:InvalidEnumValue",
        "'Private' is not a valid value.", [&] { from(vqCreateString("Private")); });
    expectError<vq::ArrayException>(kValueId, kValueText, [&] { from(vqCreateDoubleMatrix(1, 1, vqReal)); });
    expectError<vq::ArrayException>(kValueId, kValueText, [&] { from(nullptr); });
}

TEST_F(ExtendedMemberAccessTypeTest, MetaClassObjectsGrantTheirClasses)
{
    ExtendedMemberAccess one(kListedClassesAccess);
    one.grantedClasses = { first->getClassID() };
    EXPECT_EQ(from(metaClassOf(first)), one);
    EXPECT_EQ(from(cellOf({ metaClassOf(first), metaClassOf(first) })), one)
        << "a class given twice counts once";
    EXPECT_EQ(from(cellOf({ vqCreateDoubleMatrix(0, 0, vqReal), metaClassOf(first), nullptr })), one)
        << "empty elements are skipped";
    EXPECT_EQ(from(cellOf({})), ExtendedMemberAccess(kPrivateAccess)) << "an empty cell grants nobody";

    ExtendedMemberAccess both(kListedClassesAccess);
    both.grantedClasses = { first->getClassID(), second->getClassID() };
    EXPECT_EQ(from(cellOf({ metaClassOf(second), metaClassOf(first) })), both);

    expectError<vq::ArrayException>(kListElementId, kListElementText, [&] {
        from(cellOf({ metaClassOf(first), vqCreateDoubleMatrix(1, 1, vqReal) }));
    });
    expectError<vq::ArrayException>(
        kListElementId, kListElementText, [&] { from(cellOf({ vqCreateString("private") })); });
}

TEST_F(ExtendedMemberAccessTypeTest, TheClassListFormGivesACellOfMetaClassObjectsInSetOrder)
{
    ExtendedMemberAccess both(kListedClassesAccess);
    both.grantedClasses = { first->getClassID(), second->getClassID() };
    vqArray_tag* cell = to(both);
    ASSERT_EQ(cell->classID(), vqCellClass);
    EXPECT_EQ(vqGetM(cell), 1u);
    ASSERT_EQ(vqGetN(cell), 2u);
    std::size_t index = 0;
    for (const COSNameID& granted : both.grantedClasses) {
        const vqArray_tag* element = vqGetCell(cell, index++);
        ASSERT_TRUE(vqIsScalar(element));
        COSClassI* cls = cosiToClass(omGetArrayElement(element, 0));
        ASSERT_NE(cls, nullptr);
        EXPECT_EQ(cls->getClassID(), granted);
    }
    EXPECT_EQ(from(cell), both) << "the cell converts back";

    vqArray_tag* none = to(ExtendedMemberAccess(kListedClassesAccess));
    EXPECT_EQ(none->classID(), vqCellClass);
    EXPECT_EQ(vqGetM(none), 1u);
    EXPECT_EQ(vqGetN(none), 0u);
}

// Regression: the class behind a meta.class element was used unchecked. An array that keeps its
// class by the dispatcher's type index answers meta.class with an empty slot, or with an object
// whose class is gone; a class meta-data array answers it with no object at all.
TEST_F(ExtendedMemberAccessTypeTest, AMetaClassArrayWithoutAClassIsOfTheWrongKind)
{
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem os;
    mdsim::setObjectSystem(&os);
    COSClassI* metaClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    ASSERT_NE(metaClass, nullptr);
    COSInterfacePtr classless(makeInstanceLayout<COSInterfaceSingleData<COSInterfaceIT>>(metaClass));
    ASSERT_EQ(cosiToClass(classless), nullptr);

    using Maker = vqArray_tag* (*)(COSInterface*);
    const Maker emptySlot = [](COSInterface*) { return omCreateTESKMatrix(1, 1, getSchemaClassClassID()); };
    const Maker classGone = [](COSInterface* object) { return omCreateCOSInterfaceScalar(object); };
    // A class meta-data array names meta.class too, but holds no object.
    const Maker metaData = [](COSInterface*) {
        return omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(getSchemaClassClassID()));
    };
    for (Maker make : { emptySlot, classGone, metaData }) {
        ASSERT_TRUE(vqIsA(make(classless), "meta.class"));
        expectError<vq::ArrayException>(kValueId, kValueText, [&] { from(make(classless)); });
        expectError<vq::ArrayException>(kListElementId, kListElementText, [&] {
            from(cellOf({ metaClassOf(first), make(classless) }));
        });
    }
}

TEST_F(ExtendedMemberAccessTypeTest, RecordsAreCopiedAndComparedWhole)
{
    EXPECT_STREQ(type->getName(), "ExtendedMemberAccess");
    EXPECT_STREQ(type->getDeclarationName(), "ExtendedMemberAccess *");
    EXPECT_STREQ(type->getDescription(), "Extended access for class members");
    EXPECT_STREQ(type->getCategoryName(), "Fundamental");
    EXPECT_EQ(type->getStorageType(), kPointerStorage);
    EXPECT_EQ(type->getSizeInBits(), 64);
    EXPECT_EQ(type->getValueSizeInBytes(COSValue()), 8u);
    EXPECT_EQ(type->getQafFormat(), 0) << "saved as the array of its conversion";

    // The default is the type's own record, public with no classes.
    EXPECT_EQ(type->getDefaultValue(), type->getDefaultValue());
    EXPECT_EQ(*pointerValue<const ExtendedMemberAccess*>(type->getDefaultValue()), ExtendedMemberAccess());

    ExtendedMemberAccess listed(kListedClassesAccess);
    listed.grantedClasses = { first->getClassID() };
    listed.otherClasses = { second->getClassID() };
    const COSValue copy = type->copy(COSValue(&listed));
    made.push_back(copy);
    EXPECT_NE(copy, COSValue(&listed));
    EXPECT_EQ(*pointerValue<const ExtendedMemberAccess*>(copy), listed);
    EXPECT_TRUE(type->isEqual(copy, COSValue(&listed)));
    EXPECT_EQ(type->compare(copy, COSValue(&listed)), 0);

    ExtendedMemberAccess other = listed;
    other.grantedClasses = { second->getClassID() };
    EXPECT_FALSE(type->isEqual(COSValue(&other), COSValue(&listed)));
    EXPECT_EQ(type->compare(COSValue(&other), COSValue(&listed)), 2);
    other = listed;
    other.otherClasses.clear();
    EXPECT_FALSE(type->isEqual(COSValue(&other), COSValue(&listed)));

    EXPECT_EQ(type->copy(COSValue()), COSValue());
    type->destroy(COSValue());
}

} // namespace
} // namespace tesk
