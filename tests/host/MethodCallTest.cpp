// The calling road: caller identities while methods and constructors run, construction of
// objects, results, rebuilt meta data and calls that re-enter what they run through.
#include "tests/classes/MethodCallSupport.h"

#include <memory>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSEventData.h>
#include <tesk/COSListener.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassInstanceEventDataI.h"
#include "classes/ClientTracker.h"
#include "classes/ConstructorInstance.h"
#include "classes/OpaqueMethodMetaData.h"
#include "classes/omObjectArrayI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ExecutionFrames.h"

namespace calltest {
namespace {

namespace keys = component_DOVRIK::catalog_class;

Shape constructorOf(
    const char* cls, std::vector<std::string> inputs = {}, std::vector<std::string> outputs = { "any" })
{
    Shape shape { cls };
    shape.inputs = std::move(inputs);
    shape.outputs = std::move(outputs);
    return shape;
}

/// Logs each instance an InstanceCreated event announces.
class CreationWatcher : public COSListenerOp {
public:
    explicit CreationWatcher(std::vector<COSInterface*>& seen)
        : seen_(seen)
    {
    }
    void execute(COSEventData* data) override
    {
        if (auto* event = dynamic_cast<COSClassInstanceEventData*>(data))
            seen_.push_back(event->getInstance());
    }

private:
    std::vector<COSInterface*>& seen_;
};

class MethodCallTest : public MethodCallTestBase {
protected:
    static const COSClient* top() { return COSContextI::igetThreadContext()->getTopClient().client; }
    static bool callByName(const char* cls, const char* method, int inputCount = 0,
        const vqArray_tag** inputs = nullptr, vqArray_tag** output = nullptr)
    {
        vqArray_tag* ignored = nullptr;
        return omCallMethod(COSNameID(cls), COSNameID(method), COSGetPublicClient(), 1,
            output ? output : &ignored, inputCount, inputs, false);
    }
};

TEST_F(MethodCallTest, MethodsRunAsTheirClassAndConstructorsAsItsConstructorClient)
{
    Shape failing { "fail", kPublicAccess };
    failing.inputs = {};
    failing.body = [](const COSClient*, int&, COSValue*, int, const COSValue*) {
        vqErrMsgIdAndTxt("test:failed", "the method failed");
    };
    Shape plain { "work" };
    plain.inputs = {};
    COSClassI* cls = defineClass("Runner", { {}, { constructorOf("Runner"), plain, failing } });

    COSClient marker;
    ClientTracker outer(&marker, 0);
    ASSERT_TRUE(callByName("Runner", "work"));
    vqArray_tag* object = omConstructObjectWithClient(COSNameID("Runner"), 0, nullptr, COSGetPublicClient());
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].top, cls->getClient());
    EXPECT_EQ(calls()[1].top, cls->getConstructorClient());
    EXPECT_TRUE(calls()[1].top->isConstructor());
    EXPECT_EQ(top(), &marker);

    expectError<vq::ArrayException>("test:failed", "the method failed", [] { callByName("Runner", "fail"); });
    EXPECT_EQ(top(), &marker);
    vqDestroyArray(object);
}

TEST_F(MethodCallTest, EveryRoadGivesBackWhatItTookWhenTheCallFails)
{
    const Body fail = [](const COSClient*, int&, COSValue*, int, const COSValue*) {
        vqErrMsgIdAndTxt("test:failed", "the method failed");
    };
    Shape script { "script" };
    script.language = true;
    script.inputs = {};
    script.body = fail;
    Shape nested { "nested" };
    nested.inputs = {};
    nested.body
        = [](const COSClient*, int&, COSValue*, int, const COSValue*) { callByName("Failing", "script"); };
    Shape constructor = constructorOf("Failing");
    constructor.body = fail;
    defineClass("Failing", { {}, { constructor, script, nested } });
    vqArray_tag* methodArray = omGetMethodArray(COSNameID("Failing"), COSNameID("script"), false);
    vqSetArrayScope(methodArray, 0);
    struct Case {
        const char* road;
        std::function<void()> call;
        std::string error;
        std::string message;
    };
    const std::vector<Case> cases {
        { "language method", [] { callByName("Failing", "script"); }, "test:failed", "the method failed" },
        { "library method calling it", [] { callByName("Failing", "nested"); }, "test:failed",
            "the method failed" },
        { "method array",
            [&] {
                vqArray_tag* output = nullptr;
                omCallMethodWithClient(
                    methodArray, false, nullptr, 1, &output, 0, nullptr, nullptr, nullptr, nullptr);
            },
            "test:failed", "the method failed" },
        { "constructor",
            [] { omConstructObjectWithClient(COSNameID("Failing"), 0, nullptr, COSGetPublicClient()); },
            "test:failed", "the method failed" },
        { "static call",
            [] {
                vqArray_tag* output = nullptr;
                omResolveMethod(COSGetPublicClient(), COSNameID("Failing"), COSNameID("nested"), true)
                    .call(1, &output, 0, nullptr);
            },
            keys::key_InvalidStaticMethod().getName(),
            "The method 'nested' of class 'Failing' is not static and cannot be called through the class." },
    };

    COSClient marker;
    ClientTracker outer(&marker, 0);
    for (const Case& c : cases) {
        const long arrays = vqsim::liveArrays();
        SCOPED_TRACE(c.road);
        // The roads raise errors of both kinds; identifier and text tell them apart.
        expectError<fl::except::IUserException>(c.error, c.message, c.call);
        EXPECT_EQ(top(), &marker) << c.road;
        EXPECT_EQ(vqsim::liveArrays(), arrays) << c.road;
        EXPECT_EQ(ConstructorInstanceData::current(), nullptr) << c.road;
        EXPECT_FALSE(methodMetaDataOf(methodArray)->isInUse()) << c.road;
    }
    vqDestroyArray(methodArray);
}

// Guards against a negative output count passed over as if no output had been asked for.
TEST_F(MethodCallTest, ANegativeOutputCountIsRefusedOnEveryRoadBeforeTheMethodRuns)
{
    Shape plain { "work" };
    plain.inputs = {};
    Shape fixed { "fixed" };
    fixed.inputs = {};
    fixed.isStatic = true;
    defineClass("Counted", { {}, { constructorOf("Counted"), plain, fixed } });
    vqArray_tag* methodArray = omGetMethodArray(COSNameID("Counted"), COSNameID("work"), false);
    vqSetArrayScope(methodArray, 0);
    vqArray_tag* output = nullptr;
    struct Case {
        const char* road;
        const char* message;
        std::function<void()> call;
    };
    const Case cases[] = {
        { "by name", "The number of outputs, -1, cannot be negative.",
            [&] {
                omCallMethod(COSNameID("Counted"), COSNameID("work"), COSGetPublicClient(), -1, &output, 0,
                    nullptr, false);
            } },
        { "method array", "The number of outputs, -2, cannot be negative.",
            [&] {
                omCallMethodWithClient(
                    methodArray, false, nullptr, -2, &output, 0, nullptr, nullptr, nullptr, nullptr);
            } },
        { "resolved method", "The number of outputs, -3, cannot be negative.",
            [&] {
                omResolveMethod(COSGetPublicClient(), COSNameID("Counted"), COSNameID("fixed"), true)
                    .call(-3, &output, 0, nullptr);
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.road);
        expectError<vq::ArrayException>(keys::key_NegativeOutputCount().getName(), c.message, c.call);
        EXPECT_TRUE(calls().empty());
        EXPECT_EQ(output, nullptr);
        EXPECT_FALSE(methodMetaDataOf(methodArray)->isInUse());
    }
    vqDestroyArray(methodArray);
}

TEST_F(MethodCallTest, TheCurrentClientIsTheRunningMethodsClassUnderADispatcher)
{
    Shape library { "work" };
    library.inputs = {};
    Shape language = library;
    language.name = "script";
    language.language = true;
    COSClassI* cls = defineClass("Current", { {}, { library, language } });

    ASSERT_TRUE(callByName("Current", "work"));
    mdsim::DispatcherScope dispatcher;
    testsupport::inFrames(1, [&] {
        ASSERT_TRUE(callByName("Current", "work"));
        ASSERT_TRUE(callByName("Current", "script"));
        EXPECT_EQ(omGetClient(), COSGetPublicClient());
    });
    ASSERT_EQ(calls().size(), 3u);
    EXPECT_EQ(calls()[0].current, COSGetPublicClient());
    EXPECT_EQ(calls()[1].current, cls->getClient());
    EXPECT_EQ(calls()[2].current, cls->getClient());
}

TEST_F(MethodCallTest, TheCurrentClientIsTheTopOnlyWhileItsFunctionRuns)
{
    COSClient marker;
    COSContextI* context = COSContextI::igetThreadContext();
    {
        ClientTracker tracker(&marker, 0);
        EXPECT_EQ(omGetClient(), COSGetPublicClient()) << "without a dispatcher";
        COSPublicContext asPublic;
        EXPECT_EQ(context->getTopClient(), (ClientData { COSGetPublicClient(), -1 }));
    }
    mdsim::DispatcherScope dispatcher;
    {
        ClientTracker tracker(&marker, 0);
        EXPECT_EQ(omGetClient(), COSGetPublicClient()) << "no function runs";
    }
    testsupport::inFrames(2, [&] {
        ClientTracker library(&marker, 0);
        EXPECT_EQ(omGetClient(), &marker) << "the pushing function runs";
        testsupport::inFrames(
            1, [&] { EXPECT_EQ(omGetClient(), COSGetPublicClient()) << "a function it called runs"; });
        EXPECT_EQ(omGetClient(), &marker) << "back in the pushing function";
        ClientTracker language(&marker, 1);
        EXPECT_EQ(omGetClient(), &marker) << "before the language method's frame is entered";
        testsupport::inFrames(1, [&] {
            EXPECT_EQ(omGetClient(), &marker) << "inside the language method";
            COSPublicContext asPublic;
            EXPECT_EQ(context->getTopClient(), (ClientData { COSGetPublicClient(), 3 }));
            EXPECT_EQ(omGetClient(), COSGetPublicClient());
        });
    });
    EXPECT_EQ(context->getTopClient().client, COSGetPublicClient());
    {
        COSPublicContext asPublic;
        EXPECT_EQ(context->getTopClient(), (ClientData { COSGetPublicClient(), 0 }));
    }
}

TEST_F(MethodCallTest, AClassWithoutConstructorTakesNoInputs)
{
    COSClassI* cls = defineClass("Bare", {});
    const vqArray_tag* x = vqsim::dbl(1);
    EXPECT_TRUE(omCallConstructor(cls, COSGetPublicClient(), 0, nullptr));
    expectError<vq::ArrayException>(DOVRIK::dispatcher::noMatchingConstructor().getName(),
        "No constructor of class 'Bare' accepts these arguments.",
        [&] { omCallConstructor(cls, COSGetPublicClient(), 1, &x); });
}

TEST_F(MethodCallTest, ConstructionRefusesWhatCannotMakeAnObject)
{
    defineClass("Abstract", { {}, { constructorOf("Abstract") }, true });
    defineClass("NoOutput", { {}, { constructorOf("NoOutput", {}, {}) } });
    COSClassI* other = defineClass("Other", {});
    Shape imposter = constructorOf("Imposter");
    imposter.body = [other](const COSClient*, int&, COSValue* outputs, int, const COSValue*) {
        vqDestroyArray(pointerValue<vqArray_tag*>(outputs[0]));
        vqArray_tag* foreign = omCreateCOSInterfaceScalar(other->createInstance());
        vqSetArrayScope(foreign, 0);
        outputs[0] = COSValue(foreign);
    };
    defineClass("Imposter", { {}, { imposter } });
    struct Case {
        const char* cls;
        std::string error;
        std::string message;
    };
    for (const Case& c : std::vector<Case> {
             { "Abstract", keys::key_abstract().getName(),
                 "Abstract classes cannot be instantiated.  Class 'Abstract' defines abstract methods and/or "
                 "properties." },
             { "NoSuchClass", keys::key_InvalidClass().getName(), "'NoSuchClass' is not a valid class." },
             { "NoOutput", keys::key_mustReturnObject().getName(),
                 "The constructor of class 'NoOutput' must return an object of its class." },
             { "Imposter", keys::key_mustReturnObject().getName(),
                 "The constructor of class 'Imposter' must return an object of its class." },
         }) {
        const long arrays = vqsim::liveArrays();
        SCOPED_TRACE(c.cls);
        expectError<COSMsgException>(c.error, c.message,
            [&] { omConstructObjectWithClient(COSNameID(c.cls), 0, nullptr, COSGetPublicClient()); });
        EXPECT_EQ(vqsim::liveArrays(), arrays) << c.cls;
        EXPECT_EQ(ConstructorInstanceData::current(), nullptr) << c.cls;
    }
}

TEST_F(MethodCallTest, AConstructedObjectIsActivatedAndAnnounced)
{
    COSClassI* cls = defineClass("Made", { {}, { constructorOf("Made", { "any" }) } });
    std::vector<COSInterface*> created;
    COSListener* listener = COSListener::createListener(new CreationWatcher(created));
    COSInterfacePtr meta = COSClassI::igetClassInterface(cls->getClassID(), false);
    listener->attach(meta, meta, COSNameID("InstanceCreated"));

    const vqArray_tag* argument = vqsim::dbl(3);
    vqArray_tag* result = omConstructObjectWithClient(COSNameID("Made"), 1, &argument, COSGetPublicClient());
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(omGetHomogeneousClass(result, false), cls);
    ASSERT_EQ(vqGetNumberOfElements(result), 1u);
    COSInterfacePtr object = omGetArrayElement(result, 0);
    EXPECT_TRUE(object->isConstructed());
    EXPECT_EQ(created, std::vector<COSInterface*> { object });
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(pointerValue<const vqArray_tag*>(calls()[0].inputs[0]), argument);
    EXPECT_EQ(ConstructorInstanceData::current(), nullptr);
    object = nullptr;
    vqDestroyArray(result);
    listener->destroy();
}

TEST_F(MethodCallTest, AConstructorMayConstructAnotherObject)
{
    static vqArray_tag* inner = nullptr;
    static ConstructorInstanceData* outerRecord = nullptr;
    static COSNameID recordClass;
    Shape outer = constructorOf("Outer");
    outer.body = [](const COSClient*, int&, COSValue*, int, const COSValue*) {
        outerRecord = ConstructorInstanceData::current();
        ASSERT_NE(outerRecord, nullptr);
        recordClass = outerRecord->getClassID();
        inner = omConstructObjectWithClient(COSNameID("Inner"), 0, nullptr, COSGetPublicClient());
        EXPECT_EQ(ConstructorInstanceData::current(), outerRecord);
    };
    COSClassI* innerClass = defineClass("Inner", { {}, { constructorOf("Inner") } });
    COSClassI* outerClass = defineClass("Outer", { {}, { outer } });
    std::vector<COSInterface*> created;
    std::vector<COSListener*> listeners;
    for (COSClassI* cls : { innerClass, outerClass }) {
        COSInterfacePtr meta = COSClassI::igetClassInterface(cls->getClassID(), false);
        listeners.push_back(COSListener::createListener(new CreationWatcher(created)));
        listeners.back()->attach(meta, meta, COSNameID("InstanceCreated"));
    }

    vqArray_tag* result = omConstructObjectWithClient(COSNameID("Outer"), 0, nullptr, COSGetPublicClient());
    EXPECT_EQ(recordClass, COSNameID("Outer"));
    recordClass = COSNameID();
    ASSERT_NE(result, nullptr);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(omGetHomogeneousClass(result, false), outerClass);
    EXPECT_EQ(omGetHomogeneousClass(inner, false), innerClass);
    COSInterfacePtr outerObject = omGetArrayElement(result, 0);
    COSInterfacePtr innerObject = omGetArrayElement(inner, 0);
    EXPECT_TRUE(outerObject->isConstructed());
    EXPECT_TRUE(innerObject->isConstructed());
    EXPECT_EQ(created, (std::vector<COSInterface*> { innerObject, outerObject }));
    EXPECT_EQ(ConstructorInstanceData::current(), nullptr);
    outerObject = nullptr;
    innerObject = nullptr;
    vqDestroyArray(inner);
    vqDestroyArray(result);
    for (COSListener* listener : listeners)
        listener->destroy();
}

TEST_F(MethodCallTest, ALibraryMethodsResultsAreConvertedToArrays)
{
    ConvertedType converted = registerConvertedType("TestNumber");
    Shape number { "number" };
    number.inputs = {};
    number.outputs = { "TestNumber" };
    number.body = [](const COSClient*, int&, COSValue* outputs, int, const COSValue*) {
        outputs[0] = COSValue::fromDouble(4);
    };
    defineClass("Numbers", { {}, { number } });
    vqArray_tag* output = nullptr;
    ASSERT_TRUE(callByName("Numbers", "number", 0, nullptr, &output));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(valueOf(output), 4.0);
    EXPECT_EQ(converted.type->destroys, 1);
    // One output too many for the single definition: refused without an error.
    vqArray_tag* two[2] = {};
    EXPECT_FALSE(omCallMethod(
        COSNameID("Numbers"), COSNameID("number"), COSGetPublicClient(), 2, two, 0, nullptr, false));
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(MethodCallTest, CallsAfterAnUpdateReachTheNewDefinition)
{
    // A language method's handle takes its fast road from the second call on.
    for (bool language : { false, true }) {
        const char* const name = language ? "VersionedScript" : "Versioned";
        calls().clear();
        Shape version = constructorOf("version", {});
        version.tag = "v1";
        version.language = language;
        COSClassI* cls = defineClass(name, { {}, { version } });
        vqArray_tag* methodArray = omGetMethodArray(COSNameID(name), COSNameID("version"), false);
        vqSetArrayScope(methodArray, 0);
        ResolvedMethod resolved
            = omResolveMethod(COSGetPublicClient(), COSNameID(name), COSNameID("version"), false);
        vqArray_tag* output = nullptr;
        auto callBoth = [&] {
            EXPECT_TRUE(omCallMethodWithClient(
                methodArray, false, nullptr, 1, &output, 0, nullptr, nullptr, nullptr, nullptr));
            resolved.call(1, &output, 0, nullptr);
        };
        callBoth();
        callBoth();

        Shape replacement = version;
        replacement.tag = "v2";
        cls->addMethod(makeMethod(replacement));
        cls->updateClass();
        callBoth();
        std::vector<std::string> versions;
        for (const Call& c : calls())
            versions.push_back(c.method);
        EXPECT_EQ(versions, (std::vector<std::string> { "v1", "v1", "v1", "v1", "v2", "v2" })) << name;
        vqDestroyArray(methodArray);
    }
}

TEST_F(MethodCallTest, ArraysHoldingNoMethodCallNothing)
{
    defineClass("Holder", { {}, { { "run" } } });
    vqArray_tag* empty = omCreateTESKEmpty(COSNameID("Holder"));
    vqArray_tag* objects = omCreateTESKMatrix(1, 1, COSNameID("Holder"));
    vqArray_tag* number = vqsim::dbl(1);
    for (vqArray_tag* array : { static_cast<vqArray_tag*>(nullptr), empty, objects, number }) {
        vqArray_tag* output = nullptr;
        EXPECT_FALSE(
            omCallMethodWithClient(array, false, nullptr, 1, &output, 0, nullptr, nullptr, nullptr, nullptr));
    }
    EXPECT_TRUE(calls().empty());
    for (vqArray_tag* array : { empty, objects, number })
        vqDestroyArray(array);
}

TEST_F(MethodCallTest, AMethodCallingItselfThroughItsMethodArrayGetsAFreshCallState)
{
    static vqArray_tag* methodArray = nullptr;
    static std::vector<OpaqueMethodCallMetaData*> states;
    Shape recursive { "again" };
    recursive.body = [](const COSClient*, int&, COSValue*, int inputCount, const COSValue* inputs) {
        OpaqueMethodMetaData* metaData = methodMetaDataOf(methodArray);
        EXPECT_TRUE(metaData->isInUse());
        const double depth = valueOf(pointerValue<const vqArray_tag*>(inputs[inputCount - 1]));
        if (depth > 0) {
            const vqArray_tag* next = vqsim::dbl(depth - 1);
            vqArray_tag* output = nullptr;
            EXPECT_TRUE(omCallMethodWithClient(
                methodArray, false, nullptr, 1, &output, 1, &next, nullptr, nullptr, nullptr));
        }
    };
    defineClass("Recursive", { {}, { recursive } });
    methodArray = omGetMethodArray(COSNameID("Recursive"), COSNameID("again"), false);
    vqSetArrayScope(methodArray, 0);
    const vqArray_tag* depth = vqsim::dbl(2);
    vqArray_tag* output = nullptr;
    ASSERT_TRUE(omCallMethodWithClient(
        methodArray, false, nullptr, 1, &output, 1, &depth, nullptr, nullptr, nullptr));
    EXPECT_EQ(calls().size(), 3u);
    EXPECT_FALSE(methodMetaDataOf(methodArray)->isInUse());
    vqDestroyArray(methodArray);
}

TEST_F(MethodCallTest, AMethodThatUpdatesItsClassCanCallItselfAgain)
{
    // Every outer call (odd entries of the log) updates the class and calls once more; the
    // inner call finds the meta data of the running outer call outdated.
    static vqArray_tag* methodArray = nullptr;
    static ResolvedMethod* resolved = nullptr;
    Shape updating { "renew" };
    updating.inputs = {};
    updating.body = [](const COSClient*, int&, COSValue*, int, const COSValue*) {
        if (calls().size() % 2 == 0)
            return;
        COSClassI::igetClass(COSNameID("Renewing"), false)->updateClass();
        vqArray_tag* output = nullptr;
        if (resolved)
            resolved->call(1, &output, 0, nullptr);
        else
            EXPECT_TRUE(omCallMethodWithClient(
                methodArray, false, nullptr, 1, &output, 0, nullptr, nullptr, nullptr, nullptr));
    };
    defineClass("Renewing", { {}, { updating } });
    methodArray = omGetMethodArray(COSNameID("Renewing"), COSNameID("renew"), false);
    vqSetArrayScope(methodArray, 0);
    vqArray_tag* output = nullptr;
    ASSERT_TRUE(omCallMethodWithClient(
        methodArray, false, nullptr, 1, &output, 0, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(omCallMethodWithClient(
        methodArray, false, nullptr, 1, &output, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(calls().size(), 4u);
    vqDestroyArray(methodArray);

    calls().clear();
    {
        ResolvedMethod handle
            = omResolveMethod(COSGetPublicClient(), COSNameID("Renewing"), COSNameID("renew"), false);
        resolved = &handle;
        handle.call(1, &output, 0, nullptr);
        handle.call(1, &output, 0, nullptr);
        resolved = nullptr;
    }
    EXPECT_EQ(calls().size(), 4u);
}

TEST_F(MethodCallTest, AResolvedMethodReleasedByItsOwnMethodLivesUntilTheCallEnds)
{
    static std::unique_ptr<ResolvedMethod> handle;
    Shape dropping { "drop" };
    dropping.language = true;
    dropping.inputs = {};
    dropping.body = [](const COSClient*, int&, COSValue*, int, const COSValue*) { handle.reset(); };
    defineClass("Dropping", { {}, { dropping } });
    handle = std::make_unique<ResolvedMethod>(
        omResolveMethod(COSGetPublicClient(), COSNameID("Dropping"), COSNameID("drop"), false));
    vqArray_tag* output = nullptr;
    handle->call(1, &output, 0, nullptr);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(calls().size(), 1u);

    ResolvedMethod missing
        = omResolveMethod(COSGetPublicClient(), COSNameID("Dropping"), COSNameID("none"), false);
    expectError<vq::ArrayException>("DOVRIK:UndefinedFunction", "Undefined function or variable 'none'.",
        [&] { missing.call(1, &output, 0, nullptr); });
}

TEST_F(MethodCallTest, ACallThroughAResolvedMethodAllocatesNothing)
{
    // No inputs, so that the test's own log of the call copies none, and no outputs, whose
    // conversion to arrays would make new ones.
    Shape get { "get" };
    get.inputs = {};
    get.outputs = {};
    defineClass("Getter", { {}, { get } });
    ResolvedMethod handle
        = omResolveMethod(COSGetPublicClient(), COSNameID("Getter"), COSNameID("get"), false);
    // The first call finds and keeps what the later ones use; the log has room for the second.
    handle.call(0, nullptr, 0, nullptr);
    calls().reserve(calls().size() + 1);
    testsupport::expectNoAllocation([&] { handle.call(0, nullptr, 0, nullptr); });
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(MethodCallTest, ALibraryMethodOnScalarsIsCalledWithoutAllocationOnEveryRoad)
{
    // One input and no output: converting an output to an array makes a new array.
    static int runs = 0;
    COSGenericClass::createNewGenericClass(
        COSString("Echoing"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            cls->addMethod(new CountingMethod("echo", 1, 0, runs));
        });
    const COSNameID cls("Echoing"), method("echo");
    vqArray_tag* methodArray = omGetMethodArray(cls, method, false);
    vqSetArrayScope(methodArray, 0);
    ResolvedMethod handle = omResolveMethod(COSGetPublicClient(), cls, method, false);
    vqArray_tag* number = vqsim::dbl(2);
    const vqArray_tag* inputs[] = { number };
    vqArray_tag* output = nullptr;
    auto everyRoad = [&] {
        EXPECT_TRUE(omCallMethod(cls, method, COSGetPublicClient(), 0, &output, 1, inputs, false));
        EXPECT_TRUE(omCallMethodWithClient(
            methodArray, true, nullptr, 0, &output, 1, inputs, COSGetPublicClient(), nullptr, nullptr));
        handle.call(0, &output, 1, inputs);
    };
    // The first calls build the class and find what the later ones keep.
    everyRoad();
    testsupport::expectNoAllocation(everyRoad);
    EXPECT_EQ(runs, 6);
    vqDestroyArray(methodArray);
}

} // namespace
} // namespace calltest
