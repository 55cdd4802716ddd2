// Superclass constructors called from a class file's constructor, once each unless asked again,
// and the end of a construction.
#include "tests/classes/MethodCallSupport.h"

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <tesk/teskConstructionHandlers.h>

#include "classes/ConstructorInstance.h"
#include "tests/support/ConstructorBodies.h"
#include "tests/support/ExecutionFrames.h"

namespace calltest {
namespace {

namespace keys = component_DOVRIK::catalog_class;

Shape constructorTakingAnything(const char* cls)
{
    Shape shape { cls };
    shape.variableInputs = true;
    return shape;
}

int runsOf(const char* method)
{
    int runs = 0;
    for (const Call& call : calls())
        runs += call.method == method;
    return runs;
}

class SuperclassConstructionTest : public MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        defineClass("A", { {}, { constructorTakingAnything("A") } });
        defineClass("Bare", {});
        defineClass("Z", {});
        b = defineClass("B", { { "A", "Bare" }, { constructorTakingAnything("B") } });
    }

    /// A construction of one B, sized as the calling road sizes it, current for the scope.
    struct Construction {
        explicit Construction(COSClassI* cls)
            : record(cls->getClassID())
        {
            record.setObjectArray(omCreateTESKEmpty(cls->getClassID()));
            record.makeCurrent();
            std::size_t const one[2] = { 1, 1 };
            record.setCurrentSize(2, one);
        }
        ~Construction() { record.restorePrevious(); }
        ConstructorInstanceData record;
    };

    /// Calls the handler as code of B's file; the output, or null when none was asked for.
    static vqArray_tag* superclassCall(
        std::vector<const vqArray_tag*> inputs, bool isExplicit = true, int nlhs = 1)
    {
        vqArray_tag* output = nullptr;
        testsupport::inMethodOfFile("B", "/code/B.m", [&] {
            teskCallSuperclassConstructor(
                nlhs, &output, static_cast<int>(inputs.size()), inputs.data(), isExplicit);
        });
        return output;
    }
    // The temporaries hold objects: they go before their classes do.
    void TearDown() override
    {
        temporaries.leave();
        MethodCallTestBase::TearDown();
    }

    vq::TemporaryScope temporaries;
    COSClassI* b = nullptr;
};

TEST_F(SuperclassConstructionTest, AnImplicitCallAfterAnyCallDoesNothingAndExplicitCallsAlwaysRun)
{
    struct Case {
        const char* name;
        std::vector<bool> calls;
        int runs;
    };
    const Case cases[] = {
        { "explicit then implicit", { true, false }, 1 },
        { "implicit then implicit", { false, false }, 1 },
        { "implicit then explicit", { false, true }, 2 },
        { "explicit twice", { true, true }, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls().clear();
        Construction construction(b);
        for (bool isExplicit : c.calls)
            superclassCall({ vqCreateString("A") }, isExplicit);
        EXPECT_EQ(runsOf("A"), c.runs);
        EXPECT_EQ(
            construction.record.getConstructedSuperclasses(), std::vector<COSNameID> { COSNameID("A") });
    }
}

TEST_F(SuperclassConstructionTest, TheSuperclassConstructorGetsTheArgumentsAndTheOutputIsTheRecordsObject)
{
    Construction construction(b);
    vqArray_tag* output = superclassCall({ vqCreateString("A"), vqsim::dbl(1), vqsim::dbl(2) });
    ASSERT_EQ(runsOf("A"), 1);
    EXPECT_EQ(calls()[0].inputCount, 2);
    ASSERT_TRUE(teskIsTESK(output));
    EXPECT_EQ(omGetArrayElement(output, 0), omGetArrayElement(construction.record.getObjectArray(), 0));

    // With no output asked for, the caller's variable is written in place.
    vqArray_tag* callers = omCreateTESKEmpty(b->getClassID());
    EXPECT_EQ(superclassCall({ callers, vqCreateString("A") }, true, 0), nullptr);
    EXPECT_EQ(runsOf("A"), 2);
    ASSERT_EQ(vqGetNumberOfElements(callers), 1u);
    EXPECT_EQ(omGetArrayElement(callers, 0), omGetArrayElement(construction.record.getObjectArray(), 0));
}

TEST_F(SuperclassConstructionTest, ASuperclassWithoutConstructorTakesNoArguments)
{
    Construction construction(b);
    EXPECT_NE(superclassCall({ vqCreateString("Bare") }), nullptr);
    expectError<COSMsgException>(keys::key_NoMatchingSuperConstructor().getName(),
        "No constructor of superclass 'Bare' accepts these arguments.", [] {
            superclassCall({ vqCreateString("Bare"), vqsim::dbl(1) });
        });
}

TEST_F(SuperclassConstructionTest, WrongCallsAreRefusedBeforeAnythingRuns)
{
    Construction construction(b);
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string id;
        std::string message;
    };
    const std::string require = keys::key_RequireSuperClass().getName();
    const Case cases[] = {
        { "not a superclass", [] { superclassCall({ vqCreateString("Z") }); }, require,
            "In class 'B', 'Z' is not a direct superclass." },
        { "no such class", [] { superclassCall({ vqCreateString("Nowhere") }); }, require,
            "In class 'B', 'Nowhere' is not a direct superclass." },
        { "no inputs", [] { superclassCall({}); }, "DOVRIK:minrhs", "Not enough input arguments." },
        { "no name after the object", [this] { superclassCall({ omCreateTESKEmpty(b->getClassID()) }); },
            "DOVRIK:minrhs", "Not enough input arguments." },
        { "code of no class",
            [] {
                const vqArray_tag* name = vqCreateString("A");
                vqArray_tag* output = nullptr;
                teskSuperclassConstruct(1, &output, 1, &name);
            },
            keys::key_internalNoclass().getName(), "No class '' is defined for the running code." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError<fl::except::IUserException>(c.id, c.message, c.call);
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(construction.record.getConstructedSuperclasses().empty());
}

TEST_F(SuperclassConstructionTest, TheEndOfAConstructionTakesOnlyObjectsOfTheClassUnderConstruction)
{
    COSClassI* a = COSClassI::igetClass(COSNameID("A"), false);
    const std::string refused = "The constructor of class 'B' must return an object of its class.";
    struct Case {
        const char* name;
        std::function<const vqArray_tag*()> output;
    };
    const Case cases[] = {
        { "another class", [a] { return omCreateTESKScalar(a->createInstance()); } },
        { "not an object", [] { return vqsim::dbl(1); } },
        { "nothing", [] { return nullptr; } },
    };
    // Outside every construction the output passes through unchecked.
    const vqArray_tag* number = vqsim::dbl(3);
    vqArray_tag* passed = nullptr;
    teskConstructorDone(1, &passed, 1, &number);
    EXPECT_EQ(valueOf(passed), 3);
    teskConstructorDone(1, &passed, 0, nullptr);
    EXPECT_EQ(passed, nullptr);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Construction construction(b);
        const vqArray_tag* output = c.output();
        expectError<COSMsgException>(keys::key_mustReturnObject().getName(), refused, [&] {
            vqArray_tag* result = nullptr;
            teskConstructorDone(1, &result, output ? 1 : 0, &output);
        });
    }

    Construction construction(b);
    COSInterfacePtr replacement = b->getInstanceInterface();
    const vqArray_tag* output = omCreateTESKScalar(replacement);
    vqArray_tag* result = nullptr;
    teskConstructorDone(1, &result, 1, &output);
    EXPECT_EQ(omGetArrayElement(construction.record.getObjectArray(), 0), replacement);
    EXPECT_EQ(omGetArrayElement(result, 0), replacement);
    EXPECT_TRUE(replacement->isConstructed());

    // A constructor that ends with its own object.
    Construction own(b);
    mdsim::LanguageFunction constructor(
        MfunctionFacts { "B", kClassMethodFunctionType, {}, true, "/code/B.m" },
        testsupport::constructorDoneBody());
    vqArray_tag* ended = nullptr;
    constructor.dispatch_fh(1, &ended, 0, nullptr);
    COSInterfacePtr object = omGetArrayElement(own.record.getObjectArray(), 0);
    ASSERT_TRUE(object);
    EXPECT_EQ(omGetArrayElement(ended, 0), object);
    EXPECT_TRUE(object->isConstructed());
}

} // namespace
} // namespace calltest
