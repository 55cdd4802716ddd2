// Resolution of a call in the caller's context: which definition runs, the access and static
// errors of a single definition, and the conversion of arguments to the declared types.
#include "tests/classes/MethodCallSupport.h"

#include <resource/BaseMsgID.h>
#include <services/io.h>
#include <tesk/COSMsgException.h>

namespace calltest {
namespace {

namespace keys = component_DOVRIK::catalog_class;

class MethodResolutionTest : public MethodCallTestBase {
protected:
    /// Calls Class.method as the client with the inputs and one output.
    bool call(char const* cls, char const* method, COSClient const* client, std::vector<vqArray_tag const*> inputs,
              bool isStatic = false)
    {
        vqArray_tag* output = nullptr;
        return teskCallMethodImpl(COSNameID(cls), COSNameID(method), client, 1, &output,
                                  static_cast<int>(inputs.size()), inputs.data(), isStatic, false);
    }
    std::vector<std::string> called() const
    {
        std::vector<std::string> names;
        for (Call const& c : calls())
            names.push_back(c.method);
        return names;
    }
};

Shape tagged(char const* name, char const* tag, MemberAccess access, bool variableInputs = false)
{
    Shape shape{name, access};
    shape.tag = tag;
    shape.variableInputs = variableInputs;
    return shape;
}

TEST_F(MethodResolutionTest, DefinitionsTheCallerCannotReachArePassedOverUnlessAlone)
{
    defineClass("Two", {{}, {tagged("foo", "private", kPrivateAccess), tagged("foo", "public", kPublicAccess, true)}});
    defineClass("One", {{}, {tagged("foo", "private", kPrivateAccess)}});
    vqArray_tag* x = vqsim::dbl(1);

    EXPECT_TRUE(call("Two", "foo", COSGetPublicClient(), {x}));
    EXPECT_EQ(called(), std::vector<std::string>{"public"});
    EXPECT_EQ(errorOf([&] { call("One", "foo", COSGetPublicClient(), {x}); }),
              keys::key_MethodRestricted().getName());
    // The class's own code reaches its private definition.
    calls().clear();
    EXPECT_TRUE(call("Two", "foo", COSClassI::igetClass(COSNameID("Two"), false)->getClient(), {x}));
    EXPECT_EQ(called(), std::vector<std::string>{"private"});
}

TEST_F(MethodResolutionTest, AStaticCallOfANonStaticDefinitionFailsAloneAndIsSkippedAmongOthers)
{
    defineClass("Inst", {{}, {tagged("foo", "instance", kPublicAccess)}});
    Shape asStatic = tagged("foo", "static", kPublicAccess, true);
    asStatic.isStatic = true;
    defineClass("Mixed", {{}, {tagged("foo", "instance", kPublicAccess), asStatic}});
    vqArray_tag const* x = vqsim::dbl(1);
    vqArray_tag* output = nullptr;

    ResolvedMethod instanceOnly = omResolveMethod(COSGetPublicClient(), COSNameID("Inst"), COSNameID("foo"), true);
    std::string message;
    try {
        instanceOnly.call(1, &output, 1, &x);
    } catch (InvalidStaticMethodMsgException const& error) {
        message = error.getMessage();
    }
    EXPECT_EQ(message, getI18nTextID(keys::key_InvalidStaticMethod("foo", "Inst")));

    ResolvedMethod mixed = omResolveMethod(COSGetPublicClient(), COSNameID("Mixed"), COSNameID("foo"), true);
    mixed.call(1, &output, 1, &x);
    EXPECT_EQ(called(), std::vector<std::string>{"static"});
}

TEST_F(MethodResolutionTest, AProtectedGrantReachesOnlyProtectedDefinitions)
{
    // Code of Base calls foo on Derived: Base declares a protected foo, which grants the
    // protected override in Derived, while Derived's private foo stays closed to Base.
    defineClass("Base", {{}, {tagged("foo", "base protected", kProtectedAccess)}});
    defineClass("Derived", {{"Base"},
                            {tagged("foo", "derived private", kPrivateAccess, true),
                             tagged("foo", "derived protected", kProtectedAccess)}});
    vqArray_tag* x = vqsim::dbl(1);

    EXPECT_TRUE(call("Derived", "foo", COSClassI::igetClass(COSNameID("Base"), false)->getClient(), {x}));
    EXPECT_EQ(called(), std::vector<std::string>{"derived protected"});
}

class ArgumentConversionTest : public MethodResolutionTest {
protected:
    void SetUp() override
    {
        MethodResolutionTest::SetUp();
        converted = registerConvertedType("TestNumber");
    }
    ConvertedType converted{};
};

TEST_F(ArgumentConversionTest, ADeclaredTypeIsConvertedAndItsValueDestroyedOnce)
{
    Shape typed{"take"};
    typed.inputs = {"TestNumber", "any"};
    defineClass("Typed", {{}, {typed}});
    vqArray_tag* number = vqsim::dbl(2.5);
    vqArray_tag* raw = vqsim::dbl(7);

    EXPECT_TRUE(call("Typed", "take", COSGetPublicClient(), {number, raw}));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].inputs[0].asDouble(), 2.5);
    EXPECT_EQ(pointerValue<vqArray_tag*>(calls()[0].inputs[1]), raw);
    EXPECT_EQ(converted.type->destroys, 1);
}

TEST_F(ArgumentConversionTest, AFailingConversionIsRaisedAloneAndFallsThroughAmongOthers)
{
    Shape typed = tagged("take", "typed", kPublicAccess);
    typed.inputs = {"TestNumber"};
    Shape untyped = tagged("take", "untyped", kPublicAccess, true);
    defineClass("OneTyped", {{}, {typed}});
    defineClass("Fallback", {{}, {typed, untyped}});
    vqArray_tag* text = vqCreateString("not a number");

    EXPECT_EQ(errorOf([&] { call("OneTyped", "take", COSGetPublicClient(), {text}); }), "test:notDouble");
    EXPECT_TRUE(call("Fallback", "take", COSGetPublicClient(), {text}));
    EXPECT_EQ(called(), std::vector<std::string>{"untyped"});
    EXPECT_EQ(converted.type->destroys, 0);
}

TEST_F(MethodResolutionTest, ALanguageMethodAloneRefusesTooManyInputs)
{
    Shape language{"run"};
    language.language = true;
    defineClass("Scripted", {{}, {language}});
    vqArray_tag* x = vqsim::dbl(1);

    EXPECT_EQ(errorOf([&] { call("Scripted", "run", COSGetPublicClient(), {x, x}); }), vq::kErrMaxrhs);
    EXPECT_TRUE(calls().empty());
    // Its arguments arrive as the arrays passed.
    EXPECT_TRUE(call("Scripted", "run", COSGetPublicClient(), {x}));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(pointerValue<vqArray_tag*>(calls()[0].inputs[0]), x);
}

TEST_F(MethodResolutionTest, UnsealedMethodsRefuseHeterogeneousArraysOfTheirHierarchy)
{
    Shape sealedArea{"sealedArea"};
    sealedArea.sealed = true;
    defineClass("Figure", {{"dovrik.mixin.Heterogeneous"}, {{"area"}, sealedArea}});
    COSClassI* circle = defineClass("Circle", {{"Figure"}});
    COSInterfacePtr object = circle->createInstance();
    vqArray_tag* figures = omCreateCOSInterfaceScalar(object);
    vqSetHeterogeneous(figures, true);
    vqArray_tag const* inputs[] = {figures};
    auto callWithSealedCheck = [&](char const* method) {
        vqArray_tag* output = nullptr;
        return omCallMethod(COSNameID("Figure"), COSNameID(method), COSGetPublicClient(), 0, &output, 1, inputs,
                            false);
    };

    EXPECT_EQ(errorOf([&] { callWithSealedCheck("area"); }), keys::key_UnsealedMethodNoName().getName());
    svsim::setArrayName(figures, "shapes");
    EXPECT_EQ(errorOf([&] { callWithSealedCheck("area"); }), keys::key_UnsealedMethod().getName());
    svsim::clearArrayNames();
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(callWithSealedCheck("sealedArea"));
    EXPECT_EQ(calls().size(), 1u);
    vqDestroyArray(figures);
}

}  // namespace
}  // namespace calltest
