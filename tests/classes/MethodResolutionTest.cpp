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
    bool call(const char* cls, const char* method, const COSClient* client,
        std::vector<const vqArray_tag*> inputs, bool isStatic = false)
    {
        // The result is dropped; the tests judge a call by its return value, its error and the
        // log.
        vqArray_tag* output = nullptr;
        return teskCallMethodImpl(COSNameID(cls), COSNameID(method), client, 1, &output,
            static_cast<int>(inputs.size()), inputs.data(), isStatic, false);
    }
    // Lists the runs in order, by tag where a shape has one, so definitions that share a name can
    // be told apart.
    std::vector<std::string> called() const
    {
        std::vector<std::string> names;
        for (const Call& c : calls())
            names.push_back(c.method);
        return names;
    }
};

// Where a class below has two definitions of one name, one of them takes variable inputs. Their
// signatures then differ while both still accept a single argument, so the count of arguments does
// not decide between them.
Shape tagged(const char* name, const char* tag, MemberAccess access, bool variableInputs = false)
{
    Shape shape { name, access };
    shape.tag = tag;
    shape.variableInputs = variableInputs;
    return shape;
}

TEST_F(MethodResolutionTest, DefinitionsTheCallerCannotReachArePassedOverUnlessAlone)
{
    // The private definition comes first and would accept x, so only its access can make the
    // public caller end up at the second one.
    defineClass("Two",
        { {}, { tagged("foo", "private", kPrivateAccess), tagged("foo", "public", kPublicAccess, true) } });
    defineClass("One", { {}, { tagged("foo", "private", kPrivateAccess) } });
    vqArray_tag* x = vqsim::dbl(1);

    EXPECT_TRUE(call("Two", "foo", COSGetPublicClient(), { x }));
    EXPECT_EQ(called(), std::vector<std::string> { "public" });
    // With a single definition there is nothing to pass over to, so the refusal is raised as an
    // access error.
    expectError<MethodAccessMsgException>(keys::key_MethodRestricted().getName(),
        "Cannot access the method 'foo' of class 'One'.",
        [&] { call("One", "foo", COSGetPublicClient(), { x }); });
    // The class's own code reaches its private definition.
    calls().clear();
    // Both definitions are within reach of this client, and the one defined first is expected to
    // run.
    EXPECT_TRUE(call("Two", "foo", COSClassI::igetClass(COSNameID("Two"), false)->getClient(), { x }));
    EXPECT_EQ(called(), std::vector<std::string> { "private" });
}

TEST_F(MethodResolutionTest, AStaticCallOfANonStaticDefinitionFailsAloneAndIsSkippedAmongOthers)
{
    defineClass("Inst", { {}, { tagged("foo", "instance", kPublicAccess) } });
    Shape asStatic = tagged("foo", "static", kPublicAccess, true);
    asStatic.isStatic = true;
    // The instance definition is listed first and accepts one input; only the static call rules it
    // out.
    defineClass("Mixed", { {}, { tagged("foo", "instance", kPublicAccess), asStatic } });
    const vqArray_tag* x = vqsim::dbl(1);
    vqArray_tag* output = nullptr;

    // Resolving does not raise the error, calling the handle does. It therefore stands outside the
    // checked lambda, which covers the call alone.
    ResolvedMethod instanceOnly
        = omResolveMethod(COSGetPublicClient(), COSNameID("Inst"), COSNameID("foo"), true);
    expectError<InvalidStaticMethodMsgException>(keys::key_InvalidStaticMethod().getName(),
        "The method 'foo' of class 'Inst' is not static and cannot be called through the class.",
        [&] { instanceOnly.call(1, &output, 1, &x); });

    ResolvedMethod mixed = omResolveMethod(COSGetPublicClient(), COSNameID("Mixed"), COSNameID("foo"), true);
    mixed.call(1, &output, 1, &x);
    // The exact list also shows that the refused call on Inst never reached its method.
    EXPECT_EQ(called(), std::vector<std::string> { "static" });
}

TEST_F(MethodResolutionTest, AProtectedGrantReachesOnlyProtectedDefinitions)
{
    // Code of Base calls foo on Derived: Base declares a protected foo, which grants the
    // protected override in Derived, while Derived's private foo stays closed to Base.
    defineClass("Base", { {}, { tagged("foo", "base protected", kProtectedAccess) } });
    // The private definition is listed first and could take x. If the grant covered the name
    // instead of single definitions, that one would run.
    defineClass("Derived",
        { { "Base" },
            { tagged("foo", "derived private", kPrivateAccess, true),
                tagged("foo", "derived protected", kProtectedAccess) } });
    vqArray_tag* x = vqsim::dbl(1);

    EXPECT_TRUE(call("Derived", "foo", COSClassI::igetClass(COSNameID("Base"), false)->getClient(), { x }));
    EXPECT_EQ(called(), std::vector<std::string> { "derived protected" });
}

TEST_F(MethodResolutionTest, AMethodRunsAsTheClassThatDefinesIt)
{
    // Every road installs the defining class's identity, not the target's: the library road,
    // the public language road that skips resolution, the resolved language road, and the
    // caller's own private definition found before the target's list is walked.
    Shape script { "script" };
    script.language = true;
    Shape guarded { "guarded", kProtectedAccess };
    guarded.language = true;
    // Derived defines no methods of its own, so each call on it below lands in a definition of
    // Base.
    COSClassI* base
        = defineClass("Base", { {}, { { "work" }, script, guarded, Shape { "secret", kPrivateAccess } } });
    COSClassI* derived = defineClass("Derived", { { "Base" } });
    vqArray_tag* x = vqsim::dbl(1);
    struct Case {
        const char* method;
        const COSClient* client;
    };
    // The protected method is called with Derived's client, because the public one may not reach
    // it. In all three rows neither the caller's client nor Derived's may be on top of the stack,
    // only Base's.
    for (const Case& c : std::vector<Case> { { "work", COSGetPublicClient() },
             { "script", COSGetPublicClient() }, { "guarded", derived->getClient() } }) {
        calls().clear();
        EXPECT_TRUE(call("Derived", c.method, c.client, { x })) << c.method;
        // An assertion, not an expectation: the next line indexes the log and must not run when it
        // is empty.
        ASSERT_EQ(calls().size(), 1u) << c.method;
        EXPECT_EQ(calls()[0].top, base->getClient()) << c.method;
    }
    // Base's own code reaches its private method on a Derived, which cannot see it.
    calls().clear();
    const vqArray_tag* in[] = { x };
    vqArray_tag* output = nullptr;
    // The target class is Derived, but the caller is Base, so the private definition is found
    // through the caller.
    omResolveMethod(base->getClient(), COSNameID("Derived"), COSNameID("secret"), false)
        .call(1, &output, 1, in);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].top, base->getClient());
    // For Derived's own code the private method of its superclass does not exist: the error is an
    // undefined function, not a restricted one.
    expectError<vq::ArrayException>(
        "DOVRIK:UndefinedFunction", "Undefined function or variable 'secret'.", [&] {
            omResolveMethod(derived->getClient(), COSNameID("Derived"), COSNameID("secret"), false)
                .call(1, &output, 1, in);
        });

    // The message names Base, which defines the method, although the call was made on Derived.
    // Unlike a private method, a protected one is visible there and is reported as restricted.
    expectError<MethodAccessMsgException>(keys::key_MethodRestricted().getName(),
        "Cannot access the method 'guarded' of class 'Base'.",
        [&] { call("Derived", "guarded", COSGetPublicClient(), { x }); });
}

TEST_F(MethodResolutionTest, ALanguageMethodAloneRefusesTooManyResultsOnEveryRoad)
{
    // "run" is public and reached without resolution; "inner" is protected and resolved.
    Shape run { "run" };
    run.language = true;
    Shape inner { "inner", kProtectedAccess };
    inner.language = true;
    // Both methods keep the default of one input and one output. The calls use the class's own
    // client so that the protected one is within reach.
    COSClassI* cls = defineClass("Limited", { {}, { run, inner } });
    const vqArray_tag* x = vqsim::dbl(1);
    const vqArray_tag* inputs[] = { x, x };
    struct Case {
        const char* method;
        int outputs;
        int inputs;
        std::string error;
        std::string message;
    };
    // When both counts are wrong, as in the row 2/2, the outputs are reported first. The row 1/2
    // shows the error for inputs on its own.
    for (const Case& c : std::vector<Case> { { "run", 2, 1, vq::kErrMaxlhs, "Too many output arguments." },
             { "inner", 2, 1, vq::kErrMaxlhs, "Too many output arguments." },
             { "inner", 1, 2, vq::kErrMaxrhs, "Too many input arguments." },
             { "inner", 2, 2, vq::kErrMaxlhs, "Too many output arguments." } }) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.outputs << "/" << c.inputs);
        // Two slots, like the two inputs above, cover the largest counts in the table; a row with
        // higher counts needs larger arrays.
        vqArray_tag* outputs[2] = {};
        expectError<vq::ArrayException>(c.error, c.message, [&] {
            teskCallMethodImpl(cls->getClassID(), COSNameID(c.method), cls->getClient(), c.outputs, outputs,
                c.inputs, inputs, false, false);
        });
    }
    // The counts are refused before the method is invoked, in every row.
    EXPECT_TRUE(calls().empty());
}

TEST_F(MethodResolutionTest, ALibraryMethodAloneRefusesWrongCountsWithoutAnError)
{
    Shape pair { "pair" };
    pair.inputs = { "any", "any" };
    defineClass("Pairs", { {}, { pair } });
    const vqArray_tag* x = vqsim::dbl(1);
    const vqArray_tag* inputs[] = { x, x, x };
    struct Case {
        int outputs;
        int inputs;
    };
    // The method takes two inputs and gives one output, so the rows are one input too few, one too
    // many, and one output too many.
    for (const Case& c : std::vector<Case> { { 1, 1 }, { 1, 3 }, { 2, 2 } }) {
        vqArray_tag* outputs[2] = {};
        // The same refusal has two forms: omCallMethod returns false and raises nothing, while a
        // resolved handle raises the undefined function error.
        EXPECT_FALSE(omCallMethod(COSNameID("Pairs"), COSNameID("pair"), COSGetPublicClient(), c.outputs,
            outputs, c.inputs, inputs, false))
            << c.outputs << "/" << c.inputs;
        ResolvedMethod handle
            = omResolveMethod(COSGetPublicClient(), COSNameID("Pairs"), COSNameID("pair"), false);
        expectError<vq::ArrayException>("DOVRIK:UndefinedFunction", "Undefined function or variable 'pair'.",
            [&] { handle.call(c.outputs, outputs, c.inputs, inputs); });
    }
    EXPECT_TRUE(calls().empty());
}

class ArgumentConversionTest : public MethodResolutionTest {
protected:
    void SetUp() override
    {
        MethodResolutionTest::SetUp();
        // Each test gets a new type object, so its count of destroyed values does not carry over
        // from the test before.
        converted = registerConvertedType("TestNumber");
    }
    // The repository never deletes a conversion; the next test's would replace this one.
    void TearDown() override
    {
        // The conversion is unregistered before it is deleted, so the repository never holds a
        // pointer to a deleted object.
        COSTypeRepository::removeConversion(COSNameID("any"), COSNameID("TestNumber"));
        delete converted.conversion;
        MethodResolutionTest::TearDown();
    }
    ConvertedType converted {};
};

TEST_F(ArgumentConversionTest, ADeclaredTypeIsConvertedAndItsValueDestroyedOnce)
{
    Shape typed { "take" };
    typed.inputs = { "TestNumber", "any" };
    defineClass("Typed", { {}, { typed } });
    vqArray_tag* number = vqsim::dbl(2.5);
    vqArray_tag* raw = vqsim::dbl(7);

    EXPECT_TRUE(call("Typed", "take", COSGetPublicClient(), { number, raw }));
    ASSERT_EQ(calls().size(), 1u);
    // The first argument arrives as the converted number, the second as the very array that was
    // passed. Only the converted value is destroyed, so the count is 1 and not 2.
    EXPECT_EQ(calls()[0].inputs[0].asDouble(), 2.5);
    EXPECT_EQ(pointerValue<vqArray_tag*>(calls()[0].inputs[1]), raw);
    EXPECT_EQ(converted.type->destroys, 1);
}

TEST_F(ArgumentConversionTest, AFailingConversionIsRaisedAloneAndFallsThroughAmongOthers)
{
    Shape typed = tagged("take", "typed", kPublicAccess);
    typed.inputs = { "TestNumber" };
    // Declares "any" and therefore needs no conversion, which lets it take the text that the typed
    // definition, listed first, cannot.
    Shape untyped = tagged("take", "untyped", kPublicAccess, true);
    defineClass("OneTyped", { {}, { typed } });
    defineClass("Fallback", { {}, { typed, untyped } });
    vqArray_tag* text = vqCreateString("not a number");

    expectError<vq::ArrayException>(
        "test:notDouble", "not a double", [&] { call("OneTyped", "take", COSGetPublicClient(), { text }); });
    EXPECT_TRUE(call("Fallback", "take", COSGetPublicClient(), { text }));
    EXPECT_EQ(called(), std::vector<std::string> { "untyped" });
    // The conversion failed in both calls and never produced a value, so there is nothing to
    // destroy.
    EXPECT_EQ(converted.type->destroys, 0);
}

TEST_F(ArgumentConversionTest, AnErrorInALaterArgumentStillDestroysTheEarlierOnes)
{
    Shape typed { "take" };
    typed.inputs = { "TestNumber", "TestNumber" };
    defineClass("TwoNumbers", { {}, { typed } });
    vqArray_tag* number = vqsim::dbl(2.5);
    vqArray_tag* text = vqCreateString("not a number");

    expectError<vq::ArrayException>("test:notDouble", "not a double", [&] {
        call("TwoNumbers", "take", COSGetPublicClient(), { number, text });
    });
    // The value 2.5 of the first argument was already converted when the second one failed, and
    // must still be released. The second gave no value, so the count stays at 1.
    EXPECT_EQ(converted.type->destroys, 1);
    EXPECT_TRUE(calls().empty());
}

TEST_F(ArgumentConversionTest, AnAnyInputIsNeverDestroyedEvenWhenTheTypeExists)
{
    // The test means something only if "any" has a registered type of its own, through which a
    // value could be destroyed.
    ASSERT_TRUE(COSTypeRepository::getType(COSNameID("any"))) << "start-up registers it";
    Shape typed { "take" };
    // The "any" inputs stand on both sides of the converted one, and the same array is passed for
    // both, so destroying either would harm an array the caller still uses.
    typed.inputs = { "any", "TestNumber", "any" };
    defineClass("Mixed", { {}, { typed } });
    vqArray_tag* raw = vqsim::dbl(7);
    vqArray_tag* number = vqsim::dbl(2);

    EXPECT_TRUE(call("Mixed", "take", COSGetPublicClient(), { raw, number, raw }));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(pointerValue<vqArray_tag*>(calls()[0].inputs[2]), raw);
    EXPECT_EQ(vqGetScalar(raw), 7.0) << "the input is still the caller's";
    EXPECT_EQ(converted.type->destroys, 1);
}

/// Takes only values of at least zero.
class NonNegativeType : public sim::TestDataType {
public:
    NonNegativeType()
        : TestDataType("TestNonNegative")
    {
    }
    // Zero is accepted and -1 is not. The reason is filled in only on refusal, and it becomes the
    // error the caller sees when the definition stands alone.
    bool isValueValid(COSValue value, COSMsgException& reason) const override
    {
        if (value.asDouble() >= 0)
            return true;
        reason = COSMsgException(keys::key_InvalidClass("negative"));
        return false;
    }
};

TEST_F(ArgumentConversionTest, AnInvalidConvertedValueIsDestroyedAndRaisedOnlyWhenAlone)
{
    auto* type = new NonNegativeType;
    COSTypeRepository::addGlobalType(type);
    COSTypeRepository::addConversion(COSNameID("any"), COSNameID("TestNonNegative"), new DoubleConversion);
    Shape typed = tagged("take", "typed", kPublicAccess);
    typed.inputs = { "TestNonNegative" };
    defineClass("OneChecked", { {}, { typed } });
    defineClass("TwoChecked", { {}, { typed, tagged("take", "untyped", kPublicAccess, true) } });
    // The array holds a double, so the conversion itself succeeds and the refusal comes from
    // isValueValid.
    vqArray_tag* negative = vqsim::dbl(-1);

    expectError<COSMsgException>(keys::key_InvalidClass().getName(), "'negative' is not a valid class.",
        [&] { call("OneChecked", "take", COSGetPublicClient(), { negative }); });
    // Unlike a failed conversion, a refused value already exists and has to be destroyed once.
    EXPECT_EQ(type->destroys, 1);
    EXPECT_TRUE(call("TwoChecked", "take", COSGetPublicClient(), { negative }));
    EXPECT_EQ(called(), std::vector<std::string> { "untyped" });
    // The count is cumulative: one value from each call. The untyped definition that finally runs
    // converts nothing and adds nothing.
    EXPECT_EQ(type->destroys, 2);
}

TEST_F(MethodResolutionTest, ALanguageMethodAloneRefusesTooManyInputs)
{
    Shape language { "run" };
    language.language = true;
    defineClass("Scripted", { {}, { language } });
    vqArray_tag* x = vqsim::dbl(1);

    // Two inputs exceed the single one declared by default, while the one output that call() asks
    // for matches, so only the inputs can be at fault.
    expectError<vq::ArrayException>(vq::kErrMaxrhs, "Too many input arguments.", [&] {
        call("Scripted", "run", COSGetPublicClient(), { x, x });
    });
    EXPECT_TRUE(calls().empty());
    // Its arguments arrive as the arrays passed.
    EXPECT_TRUE(call("Scripted", "run", COSGetPublicClient(), { x }));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(pointerValue<vqArray_tag*>(calls()[0].inputs[0]), x);
}

TEST_F(MethodResolutionTest, UnsealedMethodsRefuseHeterogeneousArraysOfTheirHierarchy)
{
    Shape sealedArea { "sealedArea" };
    sealedArea.sealed = true;
    defineClass("Figure", { { "dovrik.mixin.Heterogeneous" }, { { "area" }, sealedArea } });
    // Circle inherits both methods. The error text below names Circle, the class of the array,
    // although the call is made on Figure.
    COSClassI* circle = defineClass("Circle", { { "Figure" } });
    COSInterfacePtr object = circle->createInstance();
    vqArray_tag* figures = omCreateCOSInterfaceScalar(object);
    // The mark alone makes the array count as heterogeneous; it holds a single Circle.
    vqSetHeterogeneous(figures, true);
    const vqArray_tag* inputs[] = { figures };
    // Goes through omCallMethod instead of call() and asks for no outputs, which is accepted
    // although the methods declare one.
    auto callWithSealedCheck = [&](const char* method) {
        vqArray_tag* output = nullptr;
        return omCallMethod(
            COSNameID("Figure"), COSNameID(method), COSGetPublicClient(), 0, &output, 1, inputs, false);
    };

    expectError<vq::ArrayException>(keys::key_UnsealedMethodNoName().getName(),
        "Cannot call the method 'area' on a heterogeneous array of class 'Circle': the method 'area' is not "
        "sealed.",
        [&] { callWithSealedCheck("area"); });
    // Once the array has a name, the error changes to another message that quotes the name instead
    // of the class.
    svsim::setArrayName(figures, "shapes");
    expectError<vq::ArrayException>(keys::key_UnsealedMethod().getName(),
        "Cannot call the method 'area' on the heterogeneous array 'shapes': the method 'area' is not sealed.",
        [&] { callWithSealedCheck("area"); });
    svsim::clearArrayNames();
    // Both refusals came before the method was invoked, so the single entry counted below belongs
    // to the sealed method.
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(callWithSealedCheck("sealedArea"));
    EXPECT_EQ(calls().size(), 1u);
    vqDestroyArray(figures);
}

} // namespace
} // namespace calltest
