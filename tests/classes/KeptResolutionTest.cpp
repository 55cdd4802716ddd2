// Library methods that a resolved-method handle, a method array and the calls by name keep from
// one call to the next: after every change to the classes, the caller or the arguments, the kept
// roads must run the definition a fresh resolution would.
#include "tests/classes/MethodCallSupport.h"

#include <utility>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSMsgException.h>

#include "classes/ClientTracker.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExecutionFrames.h"

namespace calltest {
namespace {

namespace keys = component_DOVRIK::catalog_class;

Shape tagged(const char* name, const char* tag, std::vector<std::string> inputs = { "any" })
{
    Shape shape { name };
    shape.tag = tag;
    shape.inputs = std::move(inputs);
    return shape;
}

class KeptResolutionTest : public MethodCallTestBase {
protected:
    void TearDown() override
    {
        if (methodArray_)
            vqDestroyArray(methodArray_);
    }

    /// Binds the handle and the method array to Class.method.
    void bind(const char* cls, const char* method, const COSClient* client = COSGetPublicClient())
    {
        cls_ = cls;
        method_ = method;
        client_ = client;
        handle_ = omResolveMethod(client, COSNameID(cls), COSNameID(method), false);
        if (methodArray_)
            vqDestroyArray(methodArray_);
        methodArray_ = omGetMethodArray(COSNameID(cls), COSNameID(method), false);
        vqSetArrayScope(methodArray_, 0);
    }

    /// The tag of the definition one call by name, one through the handle and one through the
    /// method array ran, in that order.
    std::vector<std::string> callAllRoads(const vqArray_tag* input)
    {
        calls().clear();
        vqArray_tag* output = nullptr;
        const vqArray_tag* inputs[] = { input };
        teskCallMethodImpl(COSNameID(cls_), COSNameID(method_), client_, 1, &output, 1, inputs, false, false);
        handle_.call(1, &output, 1, inputs);
        if (methodArray_)
            omCallMethodWithClient(
                methodArray_, true, nullptr, 1, &output, 1, inputs, client_, nullptr, nullptr);
        std::vector<std::string> tags;
        for (const Call& c : calls())
            tags.push_back(c.method);
        return tags;
    }

    using Tags = std::vector<std::string>;
    const char* cls_ = "";
    const char* method_ = "";
    const COSClient* client_ = nullptr;
    ResolvedMethod handle_;
    vqArray_tag* methodArray_ = nullptr;
    vqArray_tag* x_ = vqsim::dbl(1);
};

TEST_F(KeptResolutionTest, ADefinitionAddedAboveOrBelowIsReachedAsByAFreshResolution)
{
    defineClass("KeptRoot", { {}, { tagged("m", "root") } });
    COSClassI* middle = defineClass("KeptMiddle", { { "KeptRoot" } });
    COSClassI* leaf = defineClass("KeptLeaf", { { "KeptMiddle" } });
    bind("KeptLeaf", "m");
    EXPECT_EQ(callAllRoads(x_), (Tags { "root", "root", "root" }));
    EXPECT_EQ(callAllRoads(x_), (Tags { "root", "root", "root" }));

    // Added to a superclass of the bound class.
    middle->addMethod(makeMethod(tagged("m", "middle")));
    middle->updateClass();
    leaf->updateClass();
    EXPECT_EQ(callAllRoads(x_), (Tags { "middle", "middle", "middle" }));

    // Added to the bound class itself.
    leaf->addMethod(makeMethod(tagged("m", "leaf")));
    leaf->updateClass();
    EXPECT_EQ(callAllRoads(x_), (Tags { "leaf", "leaf", "leaf" }));

    // Added to a subclass of the bound class: nothing changes for it.
    bind("KeptMiddle", "m");
    EXPECT_EQ(callAllRoads(x_), (Tags { "middle", "middle", "middle" }));
    defineClass("KeptBelow", { { "KeptMiddle" }, { tagged("m", "below") } });
    EXPECT_EQ(callAllRoads(x_), (Tags { "middle", "middle", "middle" }));
}

TEST_F(KeptResolutionTest, APrivateDefinitionTheCallersClassGainsIsReached)
{
    // The caller's class is neither the bound class nor one it was built from later.
    COSClassI* caller = defineClass("KeptCaller", {});
    defineClass("KeptCallee", { { "KeptCaller" }, { tagged("m", "callee") } });
    bind("KeptCallee", "m", caller->getClient());
    EXPECT_EQ(callAllRoads(x_), (Tags { "callee", "callee", "callee" }));

    Shape own = tagged("m", "caller");
    own.access = kPrivateAccess;
    caller->addMethod(makeMethod(own));
    caller->updateClass();
    EXPECT_EQ(callAllRoads(x_), (Tags { "caller", "caller", "caller" }));
}

TEST_F(KeptResolutionTest, ARedefinedClassRunsItsNewDefinitionAndADestroyedOneNone)
{
    defineClass("KeptRedefined", { {}, { tagged("m", "first") } });
    bind("KeptRedefined", "m");
    EXPECT_EQ(callAllRoads(x_), (Tags { "first", "first", "first" }));

    COSClassI::removeClass(COSNameID("KeptRedefined"));
    defineClass("KeptRedefined", { {}, { tagged("m", "second") } });
    EXPECT_EQ(callAllRoads(x_), (Tags { "second", "second", "second" }));

    COSClassI::removeClass(COSNameID("KeptRedefined"));
    calls().clear();
    vqArray_tag* output = nullptr;
    const vqArray_tag* inputs[] = { x_ };
    expectError<vq::ArrayException>("DOVRIK:UndefinedFunction", "Undefined function or variable 'm'.",
        [&] { handle_.call(1, &output, 1, inputs); });
    EXPECT_FALSE(omCallMethodWithClient(
        methodArray_, true, nullptr, 1, &output, 1, inputs, client_, nullptr, nullptr));
    EXPECT_TRUE(calls().empty());
}

TEST_F(KeptResolutionTest, AHandleWithoutClientChecksAccessForEachCaller)
{
    // A handle made without a client resolves as whoever calls it.
    Shape hidden = tagged("m", "private");
    hidden.access = kPrivateAccess;
    COSClassI* guarded = defineClass("KeptGuarded", { {}, { hidden } });
    ResolvedMethod handle = omResolveMethod(nullptr, COSNameID("KeptGuarded"), COSNameID("m"), false);
    vqArray_tag* output = nullptr;
    const vqArray_tag* inputs[] = { x_ };
    mdsim::DispatcherScope dispatcher;
    auto asOwnClass = [&] {
        testsupport::inFrames(1, [&] {
            ClientTracker own(guarded->getClient(), 0);
            handle.call(1, &output, 1, inputs);
        });
    };
    auto asPublic = [&] { testsupport::inFrames(1, [&] { handle.call(1, &output, 1, inputs); }); };
    asOwnClass();
    asOwnClass();
    EXPECT_EQ(calls().size(), 2u);
    expectError<MethodAccessMsgException>(keys::key_MethodRestricted().getName(),
        "Cannot access the method 'm' of class 'KeptGuarded'.", asPublic);
    asOwnClass();
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(KeptResolutionTest, ADefinitionChosenByItsArgumentsIsNotKeptForOthers)
{
    registerConvertedType("keptDouble");
    defineClass(
        "KeptTyped", { {}, { tagged("m", "double", { "keptDouble" }), tagged("m", "any", { "any" }) } });
    bind("KeptTyped", "m");
    vqArray_tag* text = vqCreateString("x");
    vqSetArrayScope(text, 0);
    EXPECT_EQ(callAllRoads(x_), (Tags { "double", "double", "double" }));
    EXPECT_EQ(callAllRoads(text), (Tags { "any", "any", "any" }));
    EXPECT_EQ(callAllRoads(x_), (Tags { "double", "double", "double" }));
    EXPECT_EQ(callAllRoads(text), (Tags { "any", "any", "any" }));
    vqDestroyArray(text);
}

/// Counts the arguments it converts and the results it hands back.
class CountingConversion : public DoubleConversion {
public:
    COSValue to(COSValue value) const override
    {
        ++results;
        return DoubleConversion::to(value);
    }
    COSValue from(COSValue value) const override
    {
        ++arguments;
        return DoubleConversion::from(value);
    }
    mutable int arguments = 0;
    mutable int results = 0;
};

TEST_F(KeptResolutionTest, AConversionRegisteredAfterTheFirstCallIsTheOneUsed)
{
    const ConvertedType original = registerConvertedType("keptSwapped");
    Shape typed = tagged("m", "typed", { "keptSwapped" });
    typed.outputs = { "keptSwapped" };
    typed.body = [](const COSClient*, int&, COSValue* outputs, int, const COSValue* inputs) {
        outputs[0] = inputs[0];
    };
    defineClass("KeptSwapping", { {}, { typed } });
    bind("KeptSwapping", "m");
    // The second call is the first the kept roads answer from their plans.
    EXPECT_EQ(callAllRoads(x_), (Tags { "typed", "typed", "typed" }));
    EXPECT_EQ(callAllRoads(x_), (Tags { "typed", "typed", "typed" }));

    CountingConversion replacement;
    COSTypeRepository::addConversion(COSNameID("any"), COSNameID("keptSwapped"), &replacement);
    EXPECT_EQ(callAllRoads(x_), (Tags { "typed", "typed", "typed" }));
    EXPECT_EQ(replacement.arguments, 3);
    EXPECT_EQ(replacement.results, 3);
    // The repository does not delete what it replaces: the first conversion goes back in.
    COSTypeRepository::addConversion(COSNameID("any"), COSNameID("keptSwapped"), original.conversion);
}

/// Hands its input back and, the first time a handle waits in reentered, updates the class and
/// calls the handle again with two inputs, which it refuses.
Body reenteringBody(const char* cls, ResolvedMethod*& reentered)
{
    return [cls, &reentered](const COSClient*, int&, COSValue* outputs, int, const COSValue* inputs) {
        outputs[0] = inputs[0];
        if (ResolvedMethod* handle = std::exchange(reentered, nullptr)) {
            COSClassI::igetClass(COSNameID(cls), false)->updateClass();
            vqArray_tag* inner = nullptr;
            const vqArray_tag* two[] = { vqsim::dbl(1), vqsim::dbl(2) };
            EXPECT_THROW(handle->call(1, &inner, 2, two), vq::ArrayException);
        }
    };
}

TEST_F(KeptResolutionTest, ACallThatReentersThroughItsHandleAfterAnUpdateFinishesOnItsOwnPlan)
{
    // The inner call, refused for its inputs, leaves the handle with nothing kept; the outer one
    // still destroys its converted input and converts its result by the types of its method.
    static const ConvertedType converted = registerConvertedType("keptReentered");
    static ResolvedMethod* reentered = nullptr;
    Shape typed = tagged("m", "typed", { "keptReentered" });
    typed.outputs = { "keptReentered" };
    typed.body = reenteringBody("KeptReentering", reentered);
    defineClass("KeptReentering", { {}, { typed } });
    ResolvedMethod handle
        = omResolveMethod(COSGetPublicClient(), COSNameID("KeptReentering"), COSNameID("m"), false);
    vqArray_tag* output = nullptr;
    const vqArray_tag* inputs[] = { x_ };
    handle.call(1, &output, 1, inputs);
    handle.call(1, &output, 1, inputs);
    const int destroys = converted.type->destroys;
    reentered = &handle;
    output = nullptr;
    handle.call(1, &output, 1, inputs);
    EXPECT_NE(output, nullptr);
    // The outer call's input and result.
    EXPECT_EQ(converted.type->destroys, destroys + 2);
    EXPECT_EQ(calls().size(), 3u);
}

TEST_F(KeptResolutionTest, AHandleOnAKeptMethodOfFixedCountsRefusesWhatAFreshOneRefuses)
{
    // A handle that has kept its method takes a road of its own: each refusal must still come,
    // and the next good call still runs.
    Shape fixed = tagged("m", "fixed", { "double scalar" });
    fixed.outputs = { "double scalar" };
    fixed.body = [](const COSClient*, int&, COSValue* outputs, int, const COSValue* inputs) {
        outputs[0] = inputs[0];
    };
    defineClass("KeptFixed", { {}, { fixed } });
    vqArray_tag* const text = vqCreateString("x");
    vqSetArrayScope(text, 0);
    struct Case {
        const char* what;
        bool isStatic;
        int outputCount;
        std::vector<const vqArray_tag*> inputs;
        const char* id;
        const char* message;
    };
    const Case cases[] = {
        { "too many inputs", false, 1, { x_, x_ }, "DOVRIK:UndefinedFunction",
            "Undefined function or variable 'm'." },
        { "too many outputs", false, 2, { x_ }, "DOVRIK:UndefinedFunction",
            "Undefined function or variable 'm'." },
        { "a refused argument", false, 1, { text }, "DOVRIK:class:RequireNumeric", "Value must be numeric." },
        { "a missing argument", false, 1, { nullptr }, "DOVRIK:class:RequireScalar",
            "Value must be a scalar." },
        { "fewer than no outputs", false, -1, { x_ }, "DOVRIK:class:NegativeOutputCount",
            "The number of outputs, -1, cannot be negative." },
        { "no inputs", false, 1, {}, "DOVRIK:UndefinedFunction", "Undefined function or variable 'm'." },
        { "through the class", true, 1, { x_ }, "DOVRIK:class:InvalidStaticMethod",
            "The method 'm' of class 'KeptFixed' is not static and cannot be called through the class." },
    };
    const vqArray_tag* one[] = { x_ };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResolvedMethod fresh
            = omResolveMethod(COSGetPublicClient(), COSNameID("KeptFixed"), COSNameID("m"), c.isStatic);
        ResolvedMethod kept
            = omResolveMethod(COSGetPublicClient(), COSNameID("KeptFixed"), COSNameID("m"), c.isStatic);
        vqArray_tag* outputs[2] = {};
        if (!c.isStatic) {
            kept.call(1, outputs, 1, one);
            kept.call(1, outputs, 1, one);
        }
        const auto bad = [&c, &outputs](ResolvedMethod& handle) {
            return [&] {
                handle.call(c.outputCount, outputs, static_cast<int>(c.inputs.size()),
                    const_cast<const vqArray_tag**>(c.inputs.data()));
            };
        };
        expectError<fl::except::IUserException>(c.id, c.message, bad(fresh));
        expectError<fl::except::IUserException>(c.id, c.message, bad(kept));
        expectError<fl::except::IUserException>(c.id, c.message, bad(kept));
        if (c.isStatic)
            continue;
        calls().clear();
        outputs[0] = nullptr;
        kept.call(1, outputs, 1, one);
        ASSERT_EQ(calls().size(), 1u);
        ASSERT_NE(outputs[0], nullptr);
        EXPECT_EQ(vqGetScalar(outputs[0]), 1);
    }
    vqDestroyArray(text);
}

/// Wraps a conversion; once armed, its next argument puts the armed conversion in its place
/// for the same types before converting (a type change half-way through a call's arguments).
class HandingOverConversion : public COSTypeConversion {
public:
    HandingOverConversion(COSTypeConversion* wrapped, const char* typeName)
        : wrapped_(wrapped)
        , typeName_(typeName)
    {
    }
    COSValue to(COSValue value) const override { return wrapped_->to(value); }
    COSValue from(COSValue value) const override
    {
        if (COSTypeConversion* next = std::exchange(armed, nullptr))
            COSTypeRepository::addConversion(COSNameID("any"), COSNameID(typeName_), next);
        return wrapped_->from(value);
    }
    mutable COSTypeConversion* armed = nullptr;

private:
    COSTypeConversion* wrapped_;
    const char* typeName_;
};

TEST_F(KeptResolutionTest, AScalarConversionReplacedBetweenTwoArgumentsServesTheRestOfTheCall)
{
    // A handle on a method of scalars converts its arguments in a road of its own: a conversion
    // registered by the first argument's must convert the second argument and the result.
    const COSNameID any("any"), scalar("double scalar");
    COSTypeConversion* const builtIn = COSTypeRepository::getConversion(any, scalar);
    ASSERT_NE(builtIn, nullptr);
    HandingOverConversion handing(builtIn, "double scalar");
    COSTypeRepository::addConversion(any, scalar, &handing);
    Shape two = tagged("m", "two", { "double scalar", "double scalar" });
    two.outputs = { "double scalar" };
    two.body = [](const COSClient*, int&, COSValue* outputs, int, const COSValue* inputs) {
        outputs[0] = inputs[1];
    };
    defineClass("KeptHalfway", { {}, { two } });
    ResolvedMethod handle
        = omResolveMethod(COSGetPublicClient(), COSNameID("KeptHalfway"), COSNameID("m"), false);
    vqArray_tag* const y = vqsim::dbl(2);
    const vqArray_tag* inputs[] = { x_, y };
    vqArray_tag* output = nullptr;
    // The first call keeps the method, the later ones take the kept roads.
    for (int i = 0; i < 3; ++i)
        handle.call(1, &output, 2, inputs);

    CountingConversion counting;
    handing.armed = &counting;
    output = nullptr;
    handle.call(1, &output, 2, inputs);
    COSTypeRepository::addConversion(any, scalar, builtIn);
    EXPECT_EQ(counting.arguments, 1);
    EXPECT_EQ(counting.results, 1);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(vqGetScalar(output), 2);
}

TEST_F(KeptResolutionTest, AScalarCallThatReentersThroughItsHandleAfterAnUpdateHandsOverItsResult)
{
    // The inner call, refused for its counts, renews the handle; the outer one still converts
    // its result by the slots of its own method.
    static ResolvedMethod* reentered = nullptr;
    Shape scalar = tagged("m", "scalar", { "double scalar" });
    scalar.outputs = { "double scalar" };
    scalar.body = reenteringBody("KeptScalarReentering", reentered);
    defineClass("KeptScalarReentering", { {}, { scalar } });
    ResolvedMethod handle
        = omResolveMethod(COSGetPublicClient(), COSNameID("KeptScalarReentering"), COSNameID("m"), false);
    vqArray_tag* output = nullptr;
    vqArray_tag* const seven = vqsim::dbl(7);
    const vqArray_tag* inputs[] = { seven };
    for (int i = 0; i < 3; ++i)
        handle.call(1, &output, 1, inputs);
    reentered = &handle;
    output = nullptr;
    handle.call(1, &output, 1, inputs);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(vqGetScalar(output), 7);
    calls().clear();
    handle.call(1, &output, 1, inputs);
    EXPECT_EQ(calls().size(), 1u);
}

/// One call by name; the tag of what ran, "" when nothing did.
std::string byName(const char* cls, const char* method, const vqArray_tag* input, bool isStatic = false,
    const COSClient* client = COSGetPublicClient())
{
    calls().clear();
    vqArray_tag* output = nullptr;
    const vqArray_tag* inputs[] = { input };
    teskCallMethodImpl(COSNameID(cls), COSNameID(method), client, 1, &output, 1, inputs, isStatic, false);
    return calls().empty() ? "" : calls().back().method;
}

TEST_F(KeptResolutionTest, CallsByNameOfOtherMethodsInTurnEachRunTheirOwn)
{
    // Calls by name share one meta data: each must find its own method, not the last one's.
    Shape isStatic = tagged("m", "static");
    isStatic.isStatic = true;
    Shape hidden = tagged("p", "private");
    hidden.access = kPrivateAccess;
    COSClassI* a = defineClass("SharedA", { {}, { tagged("m", "a.m"), tagged("n", "a.n"), hidden } });
    defineClass("SharedB", { { "SharedA" }, { tagged("m", "b.m") } });
    defineClass("SharedS", { {}, { isStatic } });
    struct Case {
        const char* cls;
        const char* method;
        bool isStatic;
        const COSClient* client;
        const char* ran;
    };
    const COSClient* const everyone = COSGetPublicClient();
    const COSClient* const own = a->getClient();
    const Case cases[] = {
        { "SharedA", "m", false, everyone, "a.m" },
        { "SharedA", "m", false, everyone, "a.m" },
        { "SharedA", "n", false, everyone, "a.n" },
        { "SharedB", "m", false, everyone, "b.m" },
        { "SharedB", "n", false, everyone, "a.n" },
        { "SharedS", "m", true, everyone, "static" },
        { "SharedA", "p", false, own, "private" },
        { "SharedA", "p", false, own, "private" },
        { "SharedA", "m", false, own, "a.m" },
        { "SharedA", "m", false, everyone, "a.m" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.method);
        EXPECT_EQ(byName(c.cls, c.method, x_, c.isStatic, c.client), c.ran);
    }
    // The private method chosen for its own class is not kept for the public caller.
    expectError<MethodAccessMsgException>(keys::key_MethodRestricted().getName(),
        "Cannot access the method 'p' of class 'SharedA'.", [&] { byName("SharedA", "p", x_); });
}

TEST_F(KeptResolutionTest, ManyMethodsCalledByNameInTurnEachRunTheirOwn)
{
    // More (class, method) pairs than a call by name keeps: each call still finds its own.
    std::vector<std::string> names;
    for (int i = 0; i < 100; ++i) {
        names.push_back("Turn" + std::to_string(i));
        const std::string tag = std::to_string(i);
        defineClass(
            names.back().c_str(), { {}, { tagged("m", tag.c_str()), tagged("n", (tag + "n").c_str()) } });
    }
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            EXPECT_EQ(byName(names[i].c_str(), "m", x_), std::to_string(i));
            EXPECT_EQ(byName(names[i].c_str(), "n", x_), std::to_string(i) + "n");
        }
    }
}

TEST_F(KeptResolutionTest, ACallByNameFindsTheClassEnteredInPlaceOfTheOneItFound)
{
    defineClass("KeptEntry", { {}, { tagged("m", "first") } });
    COSClassI* other = defineClass("KeptOther", { {}, { tagged("m", "other") } });
    EXPECT_EQ(byName("KeptEntry", "m", x_), "first");
    EXPECT_EQ(byName("KeptEntry", "m", x_), "first");
    COSClassI::addClass(COSNameID("KeptEntry"), other->getMetaObject());
    EXPECT_EQ(byName("KeptEntry", "m", x_), "other");
}

TEST_F(KeptResolutionTest, ACallByNameInsideAnotherRunsAndLeavesTheOuterCallsChoice)
{
    Shape outer = tagged("outer", "outer");
    outer.body = [](const COSClient*, int&, COSValue*, int, const COSValue*) {
        const std::vector<Call> before = calls();
        EXPECT_EQ(byName("NestedInner", "m", vqsim::dbl(1)), "inner");
        calls() = before;
    };
    defineClass("NestedOuter", { {}, { outer } });
    defineClass("NestedInner", { {}, { tagged("m", "inner") } });
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(byName("NestedOuter", "outer", x_), "outer");
        EXPECT_EQ(byName("NestedInner", "m", x_), "inner");
    }
}

TEST_F(KeptResolutionTest, ACallByNameHoldsNothingOfItsClassOnceItEnds)
{
    defineClass("SharedForgotten", { {}, { tagged("m", "forgotten") } });
    EXPECT_EQ(byName("SharedForgotten", "m", x_), "forgotten");
    EXPECT_EQ(byName("SharedForgotten", "m", x_), "forgotten");
    COSClassI::removeClass(COSNameID("SharedForgotten"));
    EXPECT_TRUE(COSDictionary::queryNameID("SharedForgotten").isEmpty());
    EXPECT_EQ(byName("SharedForgotten", "m", x_), "");
}

/// Accepts 1 and says so in the reason, refuses 2 saying why and 3 without a word; notes
/// whether every question came with a blank reason.
class TalkativeType : public sim::TestDataType {
public:
    using TestDataType::TestDataType;
    bool isValueValid(COSValue value, COSMsgException& reason) const override
    {
        blankEveryTime = blankEveryTime && !*reason.getID() && !*reason.getMessage();
        const double number = value.asDouble();
        if (number == 1 || number == 2)
            reason = makeError<RequireClassMsgException>(number == 1 ? "accepted" : "refused");
        return number == 1;
    }
    mutable bool blankEveryTime = true;
};

TEST_F(KeptResolutionTest, EveryArgumentCheckStartsFromABlankReason)
{
    // A call state asks every type with the one reason it keeps.
    auto* type = new TalkativeType("keptTalkative");
    COSTypeRepository::addGlobalType(type);
    COSTypeRepository::addConversion(COSNameID("any"), COSNameID("keptTalkative"), new DoubleConversion);
    defineClass("KeptTalking", { {}, { tagged("m", "talking", { "keptTalkative" }) } });
    auto raised = [](double number) {
        try {
            byName("KeptTalking", "m", vqsim::dbl(number));
        } catch (const COSMsgException& error) {
            return std::string(error.getID()) + "|" + error.getMessage();
        }
        return std::string("nothing");
    };
    const std::string refusal = makeError<RequireClassMsgException>("refused").getID();
    EXPECT_EQ(raised(1), "nothing");
    EXPECT_EQ(raised(3), "|");
    EXPECT_EQ(raised(2).substr(0, refusal.size() + 1), refusal + "|");
    EXPECT_EQ(raised(3), "|");
    EXPECT_EQ(raised(1), "nothing");
    EXPECT_TRUE(type->blankEveryTime);
}

TEST_F(KeptResolutionTest, FirstCallsThatKeepAMethodOfManyInputsRunOrRunOutOfMemory)
{
    // More input slots than a plan holds in place: keeping the method allocates. The method
    // allocates nothing itself, so that the sweep fails only the library's allocations.
    static int runs = 0;
    COSGenericClass::createNewGenericClass(
        COSString("KeptWide"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            cls->addMethod(new CountingMethod("m", 5, 1, runs));
        });
    COSClassI::igetClass(COSNameID("KeptWide"), false)->checkClass(true);
    ResolvedMethod handle
        = omResolveMethod(COSGetPublicClient(), COSNameID("KeptWide"), COSNameID("m"), false);
    const vqArray_tag* five[] = { x_, x_, x_, x_, x_ };
    auto callBoth = [&] {
        vqArray_tag* output = nullptr;
        teskCallMethodImpl(
            COSNameID("KeptWide"), COSNameID("m"), COSGetPublicClient(), 1, &output, 5, five, false, false);
        handle.call(1, &output, 5, five);
    };
    testsupport::sweepAllocationFailures({ "first calls that keep a method of five inputs", [] {}, callBoth,
        [&](bool) {
            const int before = runs;
            callBoth();
            return runs == before + 2 ? std::string() : std::string("the calls after it did not both run");
        } });
}

} // namespace
} // namespace calltest
