// The property cell list of object and class arrays: which properties it shows, its columns,
// the dynamic properties of a scalar object, and the rows it refuses to write.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "display/omPropCellVisitor.h"
#include "foundation/COSGenericDynamicPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/PropertyTestSupport.h"

namespace tesk {
namespace {

struct Listed {
    const char* name;
    MemberAccess get = kPublicAccess;
    bool visible = true;
    bool grandfathered = false;
    bool abstract = false;
};

struct Shape {
    std::vector<Listed> properties;
    const char* superclass = nullptr;
};

std::map<std::string, Shape>& shapes()
{
    static std::map<std::string, Shape> all;
    return all;
}

template <class Description>
Description* described(Description* property, const Listed& shape)
{
    property->setMemberGetAccess(shape.get);
    property->setVisible(shape.visible);
    property->setGrandfathered(shape.grandfathered);
    property->setAbstract(shape.abstract);
    return property;
}

void addMembers(COSGenericClass*, COSClass* cls, const COSClient*)
{
    const Shape& shape = shapes()[cls->getClassID().getText()];
    if (shape.superclass)
        cls->addSuperclass(COSNameID(shape.superclass), false, 0, true);
    for (const Listed& p : shape.properties)
        cls->addProperty(described(
            COSGenericProp::createNewGenericProp(COSString(p.name), COSNameID("w"), COSNameID()), p));
}

/// Column c (from 1) of row r (from 0): the text, or "<empty>" for a cell holding nothing.
std::string cell(const vqArray_tag* cells, std::size_t r, std::size_t c)
{
    const vqArray_tag* value = vqGetCell(cells, r + (c - 1) * vqGetM(cells));
    return value ? vqArrayToStdString(value) : "<empty>";
}

std::vector<std::string> column(const vqArray_tag* cells, std::size_t c)
{
    std::vector<std::string> texts;
    for (std::size_t r = 0; r < vqGetM(cells); ++r)
        texts.push_back(cell(cells, r, c));
    return texts;
}

using Names = std::vector<std::string>;

class PropertyCellListTest : public proptest::PropertyTestBase {
protected:
    void TearDown() override
    {
        for (vqArray_tag* array : arrays_)
            vqDestroyArray(array);
        arrays_.clear();
        PropertyTestBase::TearDown();
    }

    static COSClassI* defineClass(const char* name, Shape shape)
    {
        shapes()[name] = std::move(shape);
        COSGenericClass::createNewGenericClass(COSString(name), &addMembers);
        COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
        cls->checkClass(true);
        return cls;
    }

    vqArray_tag* keep(vqArray_tag* array)
    {
        vqSetArrayScope(array, 0);
        arrays_.push_back(array);
        return array;
    }

    /// A 1-by-n array of new objects, one per class given.
    vqArray_tag* objects(const std::vector<COSClassI*>& classes)
    {
        vqArray_tag* array = keep(omCreateTESKMatrix(1, classes.size(), classes[0]->getClassID()));
        for (std::size_t i = 0; i < classes.size(); ++i)
            omSetArrayElement(array, i, classes[i]->createInstance());
        return array;
    }

    /// The list through the kind's slot, as the array library asks for it.
    vqArray_tag* cellList(const vqArray_tag* array)
    {
        const vqOpaqueInterface* slots
            = vqOpaqueKindTable(vqGetSubclass(keep(omCreateTESKEmpty(COSNameID()))));
        return keep(slots->getPropertyCellList(array));
    }

    /// The class whose list shows P and R: Q has private get access, H is hidden, G grandfathered.
    COSClassI* shown()
    {
        return defineClass("Shown",
            { { { "P" }, { "Q", kPrivateAccess }, { "H", kPublicAccess, false }, { "R" },
                { "G", kPublicAccess, true, true } } });
    }

private:
    std::vector<vqArray_tag*> arrays_;
};

TEST_F(PropertyCellListTest, AClassArrayListsItsShownPropertiesInFiveColumns)
{
    COSClassI* cls = shown();
    const vqArray_tag* cells = cellList(keep(omCreateClassArray("Shown")));

    ASSERT_EQ(vqGetM(cells), 2u);
    ASSERT_EQ(vqGetN(cells), 5u);
    EXPECT_EQ(column(cells, 1), (Names { "<empty>", "<empty>" }));
    EXPECT_EQ(column(cells, 2), (Names { "", "" }));
    EXPECT_EQ(column(cells, 3), (Names { "P", "R" }));
    EXPECT_EQ(column(cells, 4), (Names { "Shown.P", "Shown.R" }));
    EXPECT_EQ(column(cells, 5), (Names { "<empty>", "<empty>" }));
    EXPECT_EQ(vqGetClassName(vqGetCell(cells, 2)), std::string("char"));

    const vqArray_tag* ofObjects = cellList(objects({ cls, cls }));
    EXPECT_EQ(column(ofObjects, 4), (Names { "Shown.P", "Shown.R" }))
        << "the same for an array of its objects";
}

TEST_F(PropertyCellListTest, APropertyASubclassMakesConcreteIsListedOnceUnderTheSubclass)
{
    defineClass("Sketch", { { { "P", kPublicAccess, true, false, true }, { "R" } } });
    defineClass("Drawn", { { { "P" }, { "S" } }, "Sketch" });

    Names qualified = column(cellList(keep(omCreateClassArray("Drawn"))), 4);
    std::sort(qualified.begin(), qualified.end());
    EXPECT_EQ(qualified, (Names { "Drawn.P", "Drawn.R", "Drawn.S" }));
    EXPECT_EQ(column(cellList(keep(omCreateClassArray("Sketch"))), 4), (Names { "Sketch.P", "Sketch.R" }))
        << "the abstract one is its own class's";
}

TEST_F(PropertyCellListTest, AScalarObjectAddsItsShownDynamicPropertiesByBareName)
{
    COSClassI* cls = shown();
    vqArray_tag* scalar = objects({ cls });
    COSInterface* object = omOpaqueArrayToCOSInterface(scalar);
    const Listed dynamic[] = { { "D1" }, { "Dhidden", kPublicAccess, false }, { "D2" },
        { "Dprivate", kPrivateAccess }, { "Dold", kPublicAccess, true, true } };
    for (const Listed& p : dynamic)
        object->addDynamicProperty(
            described(new COSGenericDynamicPropI(COSString(p.name), COSNameID("w"), COSNameID()), p));

    const vqArray_tag* ofClass = cellList(keep(omCreateClassArray("Shown")));
    const vqArray_tag* ofObject = cellList(scalar);
    ASSERT_EQ(vqGetM(ofObject), vqGetM(ofClass) + 2);
    Names qualified = column(ofObject, 4);
    Names tail(qualified.begin() + 2, qualified.end());
    std::sort(tail.begin(), tail.end());
    EXPECT_EQ(tail, (Names { "D1", "D2" }));
    EXPECT_EQ(cell(ofObject, 2, 2), "");
    EXPECT_EQ(cell(ofObject, 2, 3), cell(ofObject, 2, 4));

    vqArray_tag* pair = objects({ cls, cls });
    omSetArrayElement(pair, 0, COSInterfacePtr(object));
    EXPECT_EQ(vqGetM(cellList(pair)), 2u) << "two objects: their dynamic properties are not asked";
}

TEST_F(PropertyCellListTest, AnArrayWithoutAClassGivesAnEmptyListOfFiveColumns)
{
    COSClassI* cls = shown();
    COSClassI* other = defineClass("Other", { { { "X" } } });
    defineClass("Gone", { { { "X" } } });
    struct Case {
        const char* name;
        const vqArray_tag* array;
    };
    const Case cases[] = {
        { "empty object array", keep(omCreateTESKEmpty(COSNameID())) },
        { "objects of two classes", objects({ cls, other }) },
        { "an empty element", keep(omCreateTESKMatrix(1, 1, COSNameID())) },
        { "a class array of a class gone", keep(omCreateClassArray("Gone")) },
        { "not an object array", keep(vqCreateDoubleMatrix(1, 1, vqReal)) },
    };
    COSClassI::removeClass(COSNameID("Gone"));
    for (const Case& c : cases) {
        const vqArray_tag* cells = cellList(c.array);
        EXPECT_EQ(vqGetM(cells), 0u) << c.name;
        EXPECT_EQ(vqGetN(cells), 5u) << c.name;
        EXPECT_EQ(vqGetClassName(cells), std::string("cell")) << c.name;
    }
}

TEST_F(PropertyCellListTest, ARowIsWrittenOnlyForAShownPropertyInsideTheList)
{
    COSClassI* cls = shown();
    COSPropInfo* p = cosiToProp(cls->getProperty(COSNameID("P")));
    COSPropInfo* q = cosiToProp(cls->getProperty(COSNameID("Q")));
    COSClassI* other = defineClass("Other", { { { "P" } } });
    vqArray_tag* cells = keep(vqCreateCellMatrix(2, 5));
    vqArray_tag* small = keep(vqCreateCellMatrix(2, 4));
    vqArray_tag* numbers = keep(vqCreateDoubleMatrix(2, 5, vqReal));
    struct Case {
        const char* name;
        COSPropInfo* property;
        COSClass* cls;
        vqArray_tag* cells;
        std::int32_t row;
    };
    const Case refused[] = {
        { "no description", nullptr, cls, cells, 0 },
        { "not shown", q, cls, cells, 0 },
        { "another class's description of the name", p, other, cells, 0 },
        { "row past the rows", p, cls, cells, 2 },
        { "negative row", p, cls, cells, -1 },
        { "cells too few for the rows", p, cls, small, 1 },
        { "not a cell array", p, cls, numbers, 0 },
        { "no cells", p, cls, nullptr, 0 },
    };
    for (const Case& c : refused)
        EXPECT_EQ(fillPropCellRow(c.property, c.cls, c.cells, 2, c.row), 0) << c.name;
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(vqGetCell(cells, i), nullptr) << "cell " << i << " stays empty";

    EXPECT_EQ(fillPropCellRow(p, cls, cells, 2, 1), 1);
    EXPECT_EQ(fillPropCellRow(p, nullptr, cells, 2, 0), 1);
    EXPECT_EQ(column(cells, 4), (Names { "P", "Shown.P" }));
}

} // namespace
} // namespace tesk
