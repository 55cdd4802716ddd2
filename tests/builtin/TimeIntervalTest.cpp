// TimeInterval: a value class bound to its built-in object, built and called through the roads
// a user's code takes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;
using testsupport::expectError;

class TimeIntervalTest : public testsupport::RegistryTest {
protected:
    void TearDown() override
    {
        for (vqArray_tag* array : arrays_)
            vqDestroyArray(array);
        RegistryTest::TearDown();
    }

    vqArray_tag* keep(vqArray_tag* array)
    {
        arrays_.push_back(array);
        return array;
    }
    vqArray_tag* text(const char* characters) { return keep(vqCreateString(characters)); }
    vqArray_tag* number(double value)
    {
        vqArray_tag* array = keep(vqCreateDoubleMatrix(1, 1, vqReal));
        static_cast<double*>(vqGetData(array))[0] = value;
        return array;
    }

    /// A new TimeInterval made by its constructor from the inputs.
    vqArray_tag* construct(std::vector<const vqArray_tag*> inputs)
    {
        return keep(omConstructObjectWithClient(
            COSNameID("TimeInterval"), static_cast<int>(inputs.size()), inputs.data(), COSGetPublicClient()));
    }

    static COSClassI* cls() { return COSClassI::igetClass(COSNameID("TimeInterval"), true); }
    static COSInterfacePtr property(const char* name) { return cls()->getProperty(COSNameID(name)); }
    static COSValue get(vqArray_tag* array, const char* name)
    {
        return omGetArrayElement(array, 0)->get(COSGetPublicClient(), property(name));
    }
    static double time(vqArray_tag* array, const char* name) { return get(array, name).asDouble(); }
    static std::string name(vqArray_tag* array)
    {
        const char* characters = pointerValue<const char*>(get(array, "Name"));
        EXPECT_NE(characters, nullptr);
        return characters ? characters : "<null>";
    }
    static void setName(vqArray_tag* array, const char* characters)
    {
        omGetArrayElement(array, 0)->set(COSGetPublicClient(), property("Name"), COSValue(characters));
    }

private:
    std::vector<vqArray_tag*> arrays_;
};

TEST_F(TimeIntervalTest, PropertiesHaveTheirTypesOnceTheClassIsBuilt)
{
    const struct {
        const char* name;
        const char* type;
    } expected[] = { { "Name", "string" }, { "StartTime", "double scalar" }, { "StopTime", "double scalar" },
        { "Duration", "double scalar" } };
    for (const auto& e : expected) {
        auto* description = cosiToProp(property(e.name));
        ASSERT_NE(description, nullptr) << e.name;
        EXPECT_STREQ(description->getDataType().getID().getText(), e.type) << e.name;
    }
    EXPECT_FALSE(cls()->isHandleClass());
    // Registered before the standard types, the classes still got their array types.
    for (const char* type : { "TimeInterval", "TimeInterval scalar", "RRTable scalar" })
        EXPECT_TRUE(COSTypeRepository::getType(COSNameID(type))) << type;
}

TEST_F(TimeIntervalTest, DefaultIsAnEmptyUnnamedInterval)
{
    vqArray_tag* t = construct({});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(time(t, "StartTime"), 0);
    EXPECT_EQ(time(t, "StopTime"), 0);
    EXPECT_EQ(time(t, "Duration"), 0);
    EXPECT_EQ(name(t), "");
}

TEST_F(TimeIntervalTest, ScaleMakesANewCountedConstructedIntervalAboutTheSameMiddle)
{
    vqArray_tag* t = construct({ text("a"), number(1), number(3) });
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(time(t, "Duration"), 2);
    const std::uint64_t before = cls()->getInstanceCount();

    const struct {
        double factor;
        double start;
        double stop;
    } cases[] = { { 2, 0, 4 }, { -1, 3, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        vqArray_tag* scaled = nullptr;
        const vqArray_tag* inputs[] = { t, number(c.factor) };
        ASSERT_TRUE(omCallMethod(
            cls()->getClassID(), COSNameID("scale"), COSGetPublicClient(), 1, &scaled, 2, inputs, false));
        ASSERT_NE(keep(scaled), nullptr);
        EXPECT_EQ(time(scaled, "StartTime"), c.start);
        EXPECT_EQ(time(scaled, "StopTime"), c.stop);
        EXPECT_EQ(name(scaled), "a");
        EXPECT_TRUE(omGetArrayElement(scaled, 0)->isConstructed());
        EXPECT_NE(static_cast<COSInterface*>(omGetArrayElement(scaled, 0)),
            static_cast<COSInterface*>(omGetArrayElement(t, 0)));
    }
    EXPECT_EQ(cls()->getInstanceCount(), before + 2);
    // Called directly with the object alone, scale has no factor to use.
    COSMethodInfo* scale = cosiToMethod(cls()->getMethod(COSNameID("scale"))->getMethods().nextElement());
    int outputCount = 1;
    COSValue output;
    const COSValue objectOnly(t);
    expectError<vq::ArrayException>("DOVRIK:minrhs", "Not enough input arguments.",
        [&] { scale->invoke(COSGetPublicClient(), outputCount, &output, 1, &objectOnly); });
    EXPECT_EQ(time(t, "StartTime"), 1);
    EXPECT_EQ(time(t, "StopTime"), 3);
    EXPECT_EQ(name(t), "a");
}

TEST_F(TimeIntervalTest, ConstructorRefusesOtherSignaturesAndArguments)
{
    vqArray_tag* complex = keep(vqCreateDoubleMatrix(1, 1, vqComplex));
    static_cast<double*>(vqGetData(complex))[0] = 1;
    static_cast<double*>(vqGetImagData(complex))[0] = 2;
    vqArray_tag* pair = keep(vqCreateDoubleMatrix(1, 2, vqReal));
    vqArray_tag* logical = keep(vqCreateLogicalScalar(true));
    vqArray_tag* noCharacters = keep(vqCreateNumericMatrix_730(0, 0, vqCharClass, vqReal));
    const struct {
        const char* label;
        std::vector<const vqArray_tag*> inputs;
        const char* id;
        const char* message;
    } cases[] = {
        { "two inputs", { text("a"), number(1) }, "TimeInterval:InvalidConstructor",
            "Invalid constructor signature." },
        { "four inputs", { text("a"), number(1), number(3), number(4) }, "TimeInterval:InvalidConstructor",
            "Invalid constructor signature." },
        { "numeric name", { number(5), number(1), number(3) }, "TimeInterval:InvalidConstructorArg",
            "Name must be a string." },
        { "0-by-0 name", { noCharacters, number(1), number(3) }, "TimeInterval:InvalidConstructorArg",
            "Name must be a string." },
        { "complex start", { text("a"), complex, number(3) }, "TimeInterval:InvalidConstructorArg",
            "StartTime must be a real scalar." },
        { "logical start", { text("a"), logical, number(3) }, "TimeInterval:InvalidConstructorArg",
            "StartTime must be a real scalar." },
        { "vector stop", { text("a"), number(1), pair }, "TimeInterval:InvalidConstructorArg",
            "StopTime must be a real scalar." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expectError<vq::ArrayException>(c.id, c.message, [&] { construct(c.inputs); });
    }
}

TEST_F(TimeIntervalTest, TimesOfOtherNumericClassesAreConvertedByTheirClass)
{
    vqArray_tag* small = keep(vqCreateNumericMatrix_730(1, 1, vqInt8Class, vqReal));
    static_cast<std::int8_t*>(vqGetData(small))[0] = 2;
    vqArray_tag* single = keep(vqCreateNumericMatrix_730(1, 1, vqSingleClass, vqReal));
    static_cast<float*>(vqGetData(single))[0] = 3.5f;
    vqArray_tag* t = construct({ text("a"), small, single });
    EXPECT_EQ(time(t, "StartTime"), 2);
    EXPECT_EQ(time(t, "StopTime"), 3.5);
}

TEST_F(TimeIntervalTest, NameTakesACopyAndAnEmptyOrMissingTextMeansNoName)
{
    vqArray_tag* t = construct({ text("interval"), number(1), number(3) });
    std::string written = "renamed";
    setName(t, written.c_str());
    written[0] = 'X';
    EXPECT_EQ(name(t), "renamed");
    setName(t, "");
    EXPECT_EQ(name(t), "");
    setName(t, "again");
    setName(t, nullptr);
    EXPECT_EQ(name(t), "");
}

TEST_F(TimeIntervalTest, DurationCannotBeSetByAnyone)
{
    vqArray_tag* t = construct({ text("a"), number(1), number(3) });
    COSInterfacePtr object = omGetArrayElement(t, 0);
    const char* message = "Setting the 'Duration' property of the 'TimeInterval' class is not allowed.";
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited", message,
        [&] { object->set(COSGetPublicClient(), property("Duration"), COSValue::fromDouble(5)); });
    // Not even the class itself: there is nothing to set.
    expectError<SetDeniedMsgException>("DOVRIK:class:SetProhibited", message,
        [&] { cosiToProp(property("Duration"))->setValue(object, COSValue::fromDouble(5)); });
    EXPECT_EQ(time(t, "Duration"), 2);
}

} // namespace
