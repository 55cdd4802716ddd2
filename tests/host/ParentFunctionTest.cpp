// A subclass method's handle to the superclass method it overrides.
#include "tests/classes/MethodCallSupport.h"

#include <resource/BaseMsgID.h>
#include <tesk/teskMAPI.h>
#include <tesk/teskParentFunction.h>
#include <vq/vqFunctionHandle.h>

#include "host/TESKFH.h"
#include "tests/support/ConstructorBodies.h"
#include "tests/support/ExecutionFrames.h"

namespace calltest {
namespace {

namespace keys = component_DOVRIK::catalog_class;

/// A method m that the log tells apart by its class.
Shape tagged(const char* tag)
{
    Shape shape { "m" };
    shape.tag = tag;
    return shape;
}

class ParentFunctionTest : public MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        Shape hidden { "p", kPrivateAccess };
        defineClass("A", { {}, { tagged("A.m"), hidden } });
        defineClass("Z", { {}, { tagged("Z.m") } });
        b = defineClass("B", { { "A" }, { tagged("B.m") } });
    }
    void TearDown() override
    {
        temporaries.leave();
        MethodCallTestBase::TearDown();
    }

    /// The handle the method of B's file of that name asks for.
    static vqArray_tag* parentHandle(const char* method, const char* base, const char* runningName = "B.m")
    {
        mdsim::LanguageFunction running(
            MfunctionFacts { runningName, kClassMethodFunctionType, {}, true, "/code/B.m" },
            testsupport::parentHandleBody(method, base));
        vqArray_tag* output = nullptr;
        running.dispatch_fh(1, &output, 0, nullptr);
        return output;
    }

    vq::TemporaryScope temporaries;
    COSClassI* b = nullptr;
};

TEST_F(ParentFunctionTest, TheHandleRunsTheSuperclassMethod)
{
    for (const char* running : { "B.m", "m" }) {
        SCOPED_TRACE(running);
        calls().clear();
        vqArray_tag* handle = parentHandle("m", "A", running);
        ASSERT_NE(handle, nullptr);
        vqArray_tag* object = omCreateTESKScalar(b->getInstanceInterface());
        vqArray_tag* output = nullptr;
        vqInvokeFunctionHandle(handle, 1, &output, 1, &object);
        ASSERT_EQ(calls().size(), 1u);
        EXPECT_EQ(calls()[0].method, "A.m");
    }
}

TEST_F(ParentFunctionTest, CallsThatDoNotNameAnOverriddenSuperclassMethodAreRefused)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string id;
        std::string message;
    };
    const std::string invalidBase = keys::key_InvalidBaseClass().getName();
    const std::string invalidMethod = keys::key_InvalidBaseClassMethod().getName();
    const Case cases[] = {
        { "from another method", [] { parentHandle("m", "A", "B.n"); },
            keys::key_DifferentBaseClassMethod().getName(),
            "A superclass method can be called only from the method of the same name." },
        { "no such base", [] { parentHandle("m", "Nowhere"); }, invalidBase,
            "'Nowhere' is not a known superclass of the calling class." },
        { "not a base", [] { parentHandle("m", "Z"); }, invalidBase,
            "'Z' is not a known superclass of the calling class." },
        { "no such method", [] { parentHandle("k", "A", "B.k"); }, invalidMethod,
            "The method 'k' is not a method of class 'A' that subclasses can call." },
        { "a private method", [] { parentHandle("p", "A", "B.p"); }, invalidMethod,
            "The method 'p' is not a method of class 'A' that subclasses can call." },
        { "code of no class",
            [] {
                const vqArray_tag* inputs[] = { vqCreateString("m"), vqCreateString("A") };
                vqArray_tag* output = nullptr;
                teskParentFunction(1, &output, 2, inputs);
            },
            keys::key_InvalidBaseClassCall().getName(),
            "A superclass method can be called only from a method of a class." },
        { "one input",
            [] {
                const vqArray_tag* inputs[] = { vqCreateString("m") };
                vqArray_tag* output = nullptr;
                testsupport::inMethodOfFile(
                    "B.m", "/code/B.m", [&] { teskParentFunction(1, &output, 1, inputs); });
            },
            "DOVRIK:minrhs", "Not enough input arguments." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectError<vq::ArrayException>(c.id, c.message, c.call);
    }
    EXPECT_TRUE(calls().empty());
}

// How the handle finds a class-file method follows where the method's code is.
TEST_F(ParentFunctionTest, AHandleToAClassFileMethodKnowsWhetherItsCodeIsAFileOfItsOwn)
{
    mdsim::DispatcherScope scope;
    // The class-file records refer to the dispatcher's modules: they go first.
    struct Removal {
        ~Removal()
        {
            COSClassI::removeClass(COSNameID("Deriving"));
            COSClassI::removeClass(COSNameID("Filed"));
        }
    } removal;
    const COSNameID base = teskMAPI_NewClass("/code/Filed.m", false);
    for (const auto& [name, external] : { std::pair { "inFolder", true }, std::pair { "inFile", false } })
        teskMAPI_NewMethod(base, name, name, external, 0, nullptr, 0, nullptr, nullptr, nullptr, false);
    teskMAPI_DoneWithClassDef(base, true);
    const COSNameID derived = teskMAPI_NewClass("/code/Deriving.m", false);
    teskMAPI_NewIsaBaseClass(derived, "Filed");
    teskMAPI_DoneWithClassDef(derived, true);
    omInitClass(COSClassI::igetClass(derived, false), true);

    for (const auto& [name, external] : { std::pair { "inFolder", true }, std::pair { "inFile", false } }) {
        SCOPED_TRACE(name);
        vqArray_tag* handle = nullptr;
        const std::string running = std::string("Deriving.") + name;
        mdsim::LanguageFunction method(
            MfunctionFacts { running, kClassMethodFunctionType, {}, true, "/code/Deriving.m" },
            testsupport::parentHandleBody(name, "Filed"));
        method.dispatch_fh(1, &handle, 0, nullptr);
        const auto* payload = dynamic_cast<const TESKMethodFH*>(
            static_cast<const TESKFH*>(vqGetFunctionHandleTarget(handle)));
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->getClassID(), base);
        EXPECT_EQ(payload->isExternal(), external);
        EXPECT_FALSE(payload->isStatic());
    }
}

} // namespace
} // namespace calltest
