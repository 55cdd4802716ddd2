// The typed array types: which arrays each accepts and why it refuses the others, their
// defaults and dimension counts, and "any".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/TypedAndDimensionedArrayType.h>
#include <tesk/teskInitStandardTypesAndConversions.h>
#include <vq/vq.h>

#include "foundation/COSContextI.h"
#include "sim/RecordingObjectSystem.h"
#include "sim/vqsim.h"
#include "types/AnyMC.h"

namespace tesk {
namespace {

const std::vector<std::string> kClassNames = { "double", "single", "logical", "char", "int8", "uint8",
    "int16", "uint16", "int32", "uint32", "int64", "uint64", "cell", "struct" };

// The 46 in registration order.
std::vector<std::string> arrayTypeNames()
{
    std::vector<std::string> names = kClassNames;
    for (const char* name : { "function_handle", "function_handle scalar", "cell scalar", "struct scalar" })
        names.emplace_back(name);
    for (const char* suffix : { " vector", " matrix" }) {
        for (const std::string& c : kClassNames)
            names.push_back(c + suffix);
    }
    return names;
}

TypedAndDimensionedArrayType* arrayType(const std::string& name)
{
    return dynamic_cast<TypedAndDimensionedArrayType*>(
        COSDataTypePtrHelper().getObject(COSDataTypePtr(name.c_str())));
}

// The class a standard array type's name starts with.
std::string classOf(const std::string& typeName)
{
    return typeName.substr(0, typeName.find(' '));
}

vqArray_tag* arrayOfClass(const std::string& className, std::size_t m, std::size_t n)
{
    if (className == "function_handle") {
        vqArray_tag* h = vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {});
        if (m * n != 1) {
            const std::size_t dims[] = { m, n };
            vqResizeArray(h, 2, dims);
        }
        return h;
    }
    if (className == "struct")
        return vqCreateStructMatrix(m, n, 0, nullptr);
    const vqClassID ids[] = { vqDoubleClass, vqSingleClass, vqLogicalClass, vqCharClass, vqInt8Class,
        vqUint8Class, vqInt16Class, vqUint16Class, vqInt32Class, vqUint32Class, vqInt64Class, vqUint64Class,
        vqCellClass };
    for (std::size_t i = 0; i < std::size(ids); ++i) {
        if (kClassNames[i] == className)
            return vqCreateNumericMatrix_730(m, n, ids[i], vqReal);
    }
    ADD_FAILURE() << "no class " << className;
    return nullptr;
}

vqArray_tag* ofSize(vqClassID id, std::vector<std::size_t> dims)
{
    vqArray_tag* a = vqCreateNumericMatrix_730(0, 0, id, vqReal);
    vqSetDimensions(a, dims.data(), dims.size());
    return a;
}

struct Verdict {
    bool valid;
    std::string id;
    std::string message;
};

Verdict validate(const std::string& typeName, const vqArray_tag* value)
{
    COSMsgException reason;
    const bool valid = arrayType(typeName)->isValueValid(COSValue(value), reason);
    return { valid, reason.getID(), reason.getMessage() };
}

class ArrayTypeTest : public ::testing::Test {
protected:
    void SetUp() override { COSContextI::igetThreadContext(); }
};

TEST_F(ArrayTypeTest, StartUpRegistersTheFortySixInOrderEachWithItsConversion)
{
    const std::vector<std::string> expected = arrayTypeNames();
    std::vector<std::string> listed;
    COSIterator types = COSTypeRepository::getGlobalTypes();
    while (types.hasMoreElements()) {
        auto* type = dynamic_cast<TypedAndDimensionedArrayType*>(
            COSDataTypePtrHelper().getObject(types.nextElement()));
        // The classes entered at start-up have array types of their own.
        if (type && type->getElementClass().isEmpty())
            listed.emplace_back(type->getName());
    }
    EXPECT_EQ(listed, expected);
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        EXPECT_NE(
            dynamic_cast<AnyMC*>(COSTypeRepository::getConversion(COSNameID("any"), COSNameID(name.c_str()))),
            nullptr);
        const TypedAndDimensionedArrayType* type = arrayType(name);
        EXPECT_STREQ(type->getDeclarationName(), "vqArray *");
        EXPECT_EQ(type->getStorageType(), kPointerStorage);
        EXPECT_STREQ(type->getCategoryName(), "Fundamental");
        EXPECT_EQ(
            type->isDimensionalityFixed(), name.find(' ') != std::string::npos || name == "function_handle");
    }
}

TEST_F(ArrayTypeTest, WithoutADispatcherOnlyTypesNamedAfterTheirClassAccept)
{
    for (const std::string& name : arrayTypeNames()) {
        SCOPED_TRACE(name);
        const bool namedAfterClass = name.find(' ') == std::string::npos;
        vqArray_tag* value = arrayOfClass(classOf(name), 1, 1);
        const Verdict verdict = validate(name, value);
        EXPECT_EQ(verdict.valid, namedAfterClass);
        if (!namedAfterClass) {
            EXPECT_EQ(verdict.id, "DOVRIK:class:RequireClass");
            EXPECT_EQ(verdict.message, "Value must be of class '" + name + "'.");
        }
        EXPECT_TRUE(validate(name, nullptr).valid) << "null is valid for every type";
        vqDestroyArray(value);
    }
}

class DispatchedArrayTypeTest : public ArrayTypeTest {
protected:
    void SetUp() override
    {
        ArrayTypeTest::SetUp();
        mdsim::setObjectSystem(&objectSystem_);
    }
    void TearDown() override { mdsim::setObjectSystem(nullptr); }

    mdsim::DispatcherScope dispatcher_;
    sim::RecordingObjectSystem objectSystem_;
};

TEST_F(DispatchedArrayTypeTest, ClassAndDimensionTestsDecideTogether)
{
    struct Case {
        const char* type;
        vqArray_tag* value;
        const char* id; // empty: valid
        const char* message;
    };
    const char* const kClassMessage = "Value must be of class 'double vector'.";
    const Case cases[] = {
        { "double vector", ofSize(vqDoubleClass, { 1, 5 }), "", "" },
        { "double vector", ofSize(vqDoubleClass, { 5, 1 }), "", "" },
        { "double vector", ofSize(vqDoubleClass, { 0, 0 }), "", "" },
        { "double vector", ofSize(vqDoubleClass, { 1, 0 }), "", "" },
        { "double vector", ofSize(vqDoubleClass, { 2, 3 }), "DOVRIK:class:RequireVector",
            "Value must be a vector." },
        // A passing dimension test never validates a value of the wrong class.
        { "double vector", ofSize(vqSingleClass, { 1, 5 }), "DOVRIK:class:RequireClass", kClassMessage },
        { "double vector", ofSize(vqSingleClass, { 1, 1 }), "DOVRIK:class:RequireClass", kClassMessage },
        // A failing one says why instead.
        { "double vector", ofSize(vqSingleClass, { 2, 3 }), "DOVRIK:class:RequireVector",
            "Value must be a vector." },
        { "double matrix", ofSize(vqDoubleClass, { 1, 1 }), "", "" },
        { "double matrix", ofSize(vqDoubleClass, { 0, 0 }), "", "" },
        { "double matrix", ofSize(vqDoubleClass, { 2, 2, 2 }), "DOVRIK:class:RequireMatrix",
            "Value must be a matrix." },
        { "double", ofSize(vqDoubleClass, { 2, 2, 2 }), "", "" },
        { "cell scalar", vqCreateCellMatrix(1, 1), "", "" },
        { "cell scalar", vqCreateCellMatrix(1, 2), "DOVRIK:class:RequireScalar", "Value must be a scalar." },
        { "function_handle", arrayOfClass("function_handle", 1, 2), "DOVRIK:class:RequireScalar",
            "Value must be a scalar." },
        { "int8 vector", ofSize(vqInt8Class, { 1, 5 }), "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.message);
        const Verdict verdict = validate(c.type, c.value);
        EXPECT_EQ(verdict.valid, *c.id == '\0');
        EXPECT_EQ(verdict.id, c.id);
        EXPECT_EQ(verdict.message, c.message);
        vqDestroyArray(c.value);
    }
    EXPECT_FALSE(objectSystem_.callsOf("getTypeName").empty()) << "the class name is the object system's";
}

TEST_F(DispatchedArrayTypeTest, AnNDimensionalTypeWantsExactlyItsDimensions)
{
    TypedAndDimensionedArrayType cube("test cube", 3, vqDoubleClass, COSNameID(), nullptr);
    COSMsgException reason;
    vqArray_tag* flat = ofSize(vqDoubleClass, { 2, 2 });
    vqArray_tag* deep = ofSize(vqDoubleClass, { 2, 2, 2 });
    EXPECT_TRUE(cube.isValueValid(COSValue(deep), reason));
    EXPECT_FALSE(cube.isValueValid(COSValue(flat), reason));
    EXPECT_STREQ(reason.getID(), "DOVRIK:class:RequireNDims");
    EXPECT_STREQ(reason.getMessage(), "Value must have 3 dimensions.");

    const auto* made = pointerValue<const vqArray_tag*>(cube.getDefaultValue());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(std::vector<std::size_t>(vqGetDims(made), vqGetDims(made) + vqGetNumberOfDimensions(made)),
        (std::vector<std::size_t> { 0, 0, 0 }));
    vqDestroyArray(flat);
    vqDestroyArray(deep);
}

TEST_F(ArrayTypeTest, FixedDimensionalityTypesMakeTheirDefaultOnce)
{
    struct Case {
        const char* type;
        vqClassID classID; // vqUnknownClass: no default
        std::size_t m;
        std::size_t n;
    };
    const Case cases[] = {
        { "int8 vector", vqInt8Class, 0, 1 },
        { "cell vector", vqCellClass, 0, 1 },
        { "cell scalar", vqCellClass, 1, 1 },
        { "double matrix", vqDoubleClass, 0, 0 },
        { "struct matrix", vqStructClass, 0, 0 },
        { "struct vector", vqStructClass, 0, 1 },
        { "struct scalar", vqUnknownClass, 0, 0 },
        { "function_handle", vqUnknownClass, 0, 0 },
        { "function_handle scalar", vqUnknownClass, 0, 0 },
        { "double", vqUnknownClass, 0, 0 },
        { "cell", vqUnknownClass, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const TypedAndDimensionedArrayType* type = arrayType(c.type);
        const COSValue made = type->getDefaultValue();
        EXPECT_EQ(type->getDefaultValue(), made) << "the same array every time";
        const auto* array = pointerValue<const vqArray_tag*>(made);
        if (c.classID == vqUnknownClass) {
            EXPECT_EQ(array, nullptr);
            continue;
        }
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(array->classID(), c.classID);
        EXPECT_EQ(vqGetM(array), c.m);
        EXPECT_EQ(vqGetN(array), c.n);
        EXPECT_EQ(array->scope(), 0) << "kept out of every array list";
        if (c.classID == vqCellClass && c.m == 1) {
            EXPECT_EQ(vqGetCell(array, 0), nullptr) << "a cell holding nothing";
        }
        if (c.classID == vqStructClass) {
            EXPECT_EQ(vqGetNumberOfFields(array), 0);
        }
    }
}

TEST_F(ArrayTypeTest, DimensionsCountTheExtentsOtherThanOne)
{
    const ArrayType* type = ArrayType::get(COSDataTypePtr("double"));
    ASSERT_NE(type, nullptr);
    struct Case {
        std::vector<std::size_t> dims;
        int expected;
    };
    for (const Case& c : { Case { { 1, 1 }, 0 }, Case { { 1, 5 }, 1 }, Case { { 5, 1 }, 1 },
             Case { { 3, 4 }, 2 }, Case { { 0, 0 }, 2 }, Case { { 1, 0 }, 1 }, Case { { 2, 1, 3 }, 2 } }) {
        vqArray_tag* a = ofSize(vqDoubleClass, c.dims);
        EXPECT_EQ(type->getNumberOfDimensions(COSValue(a)), c.expected) << testing::PrintToString(c.dims);
        vqDestroyArray(a);
    }
    EXPECT_EQ(type->getNumberOfDimensions(COSValue()), 2);
}

TEST_F(ArrayTypeTest, OnlyTypesOfContainersAndHandlesMayHoldObjects)
{
    EXPECT_FALSE(arrayType("double vector")->canContainInterfaces());
    EXPECT_FALSE(arrayType("char")->canContainInterfaces());
    EXPECT_TRUE(arrayType("cell")->canContainInterfaces());
    EXPECT_TRUE(arrayType("struct matrix")->canContainInterfaces());
    EXPECT_TRUE(arrayType("function_handle")->canContainInterfaces());
}

TEST_F(ArrayTypeTest, ElementTypeIsTheClassNameAsTheTypeSeesIt)
{
    EXPECT_STREQ(arrayType("int8 vector")->getElementTypeID().getText(), "int8 vector");
    {
        mdsim::DispatcherScope dispatcher;
        sim::RecordingObjectSystem objectSystem;
        mdsim::setObjectSystem(&objectSystem);
        EXPECT_STREQ(arrayType("int8 vector")->getDVTypeName(), "int8");
        EXPECT_STREQ(arrayType("int8 vector")->getElementTypeID().getText(), "int8");
        EXPECT_STREQ(arrayType("cell scalar")->getDVTypeName(), "cell");
        mdsim::setObjectSystem(nullptr);
    }
    EXPECT_STREQ(arrayType("cell scalar")->getDVTypeName(), "cell scalar");
}

TEST_F(ArrayTypeTest, AnyAcceptsEveryArrayAndMayHoldObjects)
{
    const COSDataTypePtr pointer("any");
    COSDataType* any = COSDataTypePtrHelper().getObject(pointer);
    ASSERT_NE(any, nullptr);
    EXPECT_STREQ(any->getName(), "any");
    EXPECT_STREQ(any->getDeclarationName(), "vqArray *");
    EXPECT_EQ(any->getDescription(), nullptr);
    EXPECT_TRUE(any->canContainInterfaces());
    EXPECT_TRUE(any->isDOVRIKArrayType());
    EXPECT_EQ(any->getQafFormat(), 0);
    EXPECT_FALSE(ArrayType::get(pointer)->isDimensionalityFixed());
    EXPECT_EQ(any->getDefaultValue(), COSValue());
    COSMsgException reason;
    vqArray_tag* cube = ofSize(vqInt8Class, { 2, 2, 2 });
    EXPECT_TRUE(any->isValueValid(COSValue(cube), reason));

    // Held values are shared copies off every array list, sized by their data.
    const COSValue held = any->copy(COSValue(cube));
    EXPECT_NE(held, COSValue(cube));
    EXPECT_EQ(pointerValue<vqArray_tag*>(held)->scope(), 0);
    EXPECT_EQ(any->getValueSizeInBytes(held), 8u);
    EXPECT_EQ(any->getValueSizeInBytes(COSValue()), 0u);
    EXPECT_EQ(any->copy(COSValue()), COSValue());
    any->destroy(held);
    any->destroy(COSValue());
    vqDestroyArray(cube);
}

} // namespace
} // namespace tesk
