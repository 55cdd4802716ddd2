// Method arrays: which requests find a method, what the meta data records, and reading an
// array back.
#include "tests/classes/MethodCallSupport.h"

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSPackage.h>

#include <tesk/COSClassInfo.h>

#include "classes/OpaqueMethodMetaData.h"
#include "classes/omObjectArrayI.h"
#include "foundation/COSPackageI.h"
#include "objects/COSInterfaceI.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExecutionFrames.h"

namespace calltest {
namespace {

/// Destroys the array at the end of the test.
struct ArrayHolder {
    vqArray_tag* array;
    ~ArrayHolder() { vqDestroyArray(array); }
    OpaqueMethodMetaData* metaData() const { return methodMetaDataOf(array); }
};

class FunctionPackage : public COSPackageInfo {
public:
    const char* getName() override { return "toolbox"; }
    void initializePackage(COSPackage* package) override { package->addFunction(makeMethod({ "helper" })); }
};

/// A class "Gadget" of a package, with its constructor and one method.
class GadgetInfo : public COSClassInfo {
public:
    const char* getName() const override { return "Gadget"; }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        cls->addMethod(makeMethod({ "Gadget" }));
        cls->addMethod(makeMethod({ "run" }));
    }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
};

class KitPackage : public COSPackageInfo {
public:
    const char* getName() override { return "kit"; }
    void initializePackage(COSPackage* package) override { package->addClass(new GadgetInfo); }
};

/// Meta data that tells when it is deleted.
class WatchedMetaData : public OpaqueMetaData {
public:
    explicit WatchedMetaData(bool* deleted)
        : OpaqueMetaData(COSNameID("Watched"))
        , deleted_(deleted)
    {
    }
    ~WatchedMetaData() override { *deleted_ = true; }

private:
    bool* deleted_;
};

std::int32_t externalCount(COSInterface* object)
{
    return COSInterfaceI::from(object)->getExternalCount();
}

class MethodArrayTest : public MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        Shape factory { "make" };
        factory.isStatic = true;
        defineClass("Widget", { {}, { { "Widget" }, { "draw" }, factory } });
    }
    static ArrayHolder request(const char* name, const char* method, bool isStatic)
    {
        return { omGetMethodArray(COSNameID(name), COSNameID(method), isStatic) };
    }
};

TEST_F(MethodArrayTest, RequestsFindOnlyDefinitionsOfTheirKind)
{
    EXPECT_EQ(request("Widget", "make", false).array, nullptr);
    EXPECT_EQ(request("Widget", "draw", true).array, nullptr);
    EXPECT_EQ(request("Widget", "missing", false).array, nullptr);
    EXPECT_EQ(request("NoSuchClass", "draw", false).array, nullptr);

    ArrayHolder factory = request("Widget", "make", true);
    ASSERT_NE(factory.metaData(), nullptr);
    EXPECT_TRUE(omIsSchemaID(factory.array));
    EXPECT_TRUE(factory.metaData()->isStatic());
    EXPECT_FALSE(factory.metaData()->isConstructor());
    EXPECT_FALSE(factory.metaData()->isPackageFunction());

    ArrayHolder constructor = request("Widget", "Widget", false);
    ASSERT_NE(constructor.metaData(), nullptr);
    EXPECT_TRUE(constructor.metaData()->isConstructor());
    EXPECT_EQ(constructor.metaData()->getClass(), COSClassI::igetClass(COSNameID("Widget"), false));
    EXPECT_EQ(omGetHomogeneousClass(constructor.array, false), constructor.metaData()->getClass());
    EXPECT_FALSE(request("Widget", "draw", false).metaData()->isConstructor());
}

TEST_F(MethodArrayTest, AStaticRequestNamingAPackageFindsItsFunction)
{
    COSPackage::addPackage(new FunctionPackage);
    ArrayHolder function = request("toolbox", "helper", true);
    ASSERT_NE(function.metaData(), nullptr);
    EXPECT_TRUE(function.metaData()->isPackageFunction());
    EXPECT_FALSE(function.metaData()->isConstructor());
    EXPECT_EQ(function.metaData()->getClass(), nullptr);
    EXPECT_EQ(request("toolbox", "nothing", true).array, nullptr);
    COSNameID owner;
    EXPECT_EQ(omGetMethodAndClassIDFromArray(function.array, owner), COSNameID("helper"));
    EXPECT_EQ(owner, COSNameID("toolbox"));

    // A static call reaches it with no static check.
    const vqArray_tag* x = vqsim::dbl(1);
    vqArray_tag* output = nullptr;
    EXPECT_TRUE(omCallMethod(
        COSNameID("toolbox"), COSNameID("helper"), COSGetPublicClient(), 1, &output, 1, &x, true));
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].method, "helper");
}

TEST_F(MethodArrayTest, ReadingBackGivesNamesOnlyForMethodArrays)
{
    ArrayHolder draw = request("Widget", "draw", false);
    COSNameID cls("stale");
    EXPECT_EQ(omGetMethodAndClassIDFromArray(draw.array, cls), COSNameID("draw"));
    EXPECT_EQ(cls, COSNameID("Widget"));

    vqArray_tag* objects = omCreateTESKMatrix(1, 1, COSNameID("Widget"));
    vqArray_tag* number = vqsim::dbl(1);
    for (const vqArray_tag* other : std::vector<const vqArray_tag*> { nullptr, objects, number }) {
        cls = COSNameID("stale");
        EXPECT_TRUE(omGetMethodAndClassIDFromArray(other, cls).isEmpty());
        EXPECT_TRUE(cls.isEmpty());
    }
    vqDestroyArray(objects);
    vqDestroyArray(number);
}

TEST_F(MethodArrayTest, MethodArraysAreEqualForTheSameMethodOfTheSameClass)
{
    ArrayHolder draw = request("Widget", "draw", false);
    ArrayHolder again = request("Widget", "draw", false);
    ArrayHolder constructor = request("Widget", "Widget", false);
    EXPECT_TRUE(draw.metaData()->isEqual(again.metaData()));
    EXPECT_FALSE(draw.metaData()->isEqual(constructor.metaData()));
    // Other meta data of the class compares by the class name alone.
    OpaqueMetaData classMetaData { COSNameID("Widget") };
    EXPECT_TRUE(draw.metaData()->isEqual(&classMetaData));
}

TEST_F(MethodArrayTest, ASuperclassReachesItsPrivateMethodOnASubclass)
{
    // Code of Parent asks for its private helper on Child, which cannot see it.
    static vqArray_tag* found = nullptr;
    Shape helper { "helper", kPrivateAccess };
    helper.tag = "parent helper";
    Shape caller { "callHelper" };
    caller.inputs = {};
    caller.body = [](const COSClient*, int&, COSValue*, int, const COSValue*) {
        found = omGetMethodArray(COSNameID("Child"), COSNameID("helper"), false);
        vqSetArrayScope(found, 0);
        const vqArray_tag* x = vqsim::dbl(1);
        vqArray_tag* output = nullptr;
        // No client: the current one, Parent's own code.
        EXPECT_TRUE(
            omCallMethodWithClient(found, false, nullptr, 1, &output, 1, &x, nullptr, nullptr, nullptr));
    };
    COSClassI* parent = defineClass("Parent", { {}, { helper, caller } });
    defineClass("Child", { { "Parent" } });
    mdsim::DispatcherScope dispatcher;
    testsupport::inFrames(1, [&] {
        EXPECT_EQ(request("Child", "helper", false).array, nullptr);
        vqArray_tag* output = nullptr;
        ASSERT_TRUE(omCallMethod(COSNameID("Parent"), COSNameID("callHelper"), COSGetPublicClient(), 1,
            &output, 0, nullptr, false));
    });
    ASSERT_NE(methodMetaDataOf(found), nullptr);
    EXPECT_EQ(methodMetaDataOf(found)->getClass(), COSClassI::igetClass(COSNameID("Child"), false));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1].method, "parent helper");
    EXPECT_EQ(calls()[1].top, parent->getClient());
    vqDestroyArray(found);
}

// The meta data names its class's package, holds one reference on the meta
// object for as long as the array lives, and notices the class being rebuilt.
TEST_F(MethodArrayTest, MetaDataRecordsWhatItWasMadeFor)
{
    COSPackage::addPackage(new KitPackage);
    COSPackageI* kit = COSPackageI::igetPackage(COSNameID("kit"));
    ASSERT_NE(kit, nullptr);
    const int arrayLists = vqsim::arrayListDepth();
    const int allocLists = vqsim::allocListDepth();
    {
        ArrayHolder constructor = request("kit.Gadget", "Gadget", false);
        ASSERT_NE(constructor.metaData(), nullptr);
        EXPECT_EQ(vqsim::arrayListDepth(), arrayLists);
        EXPECT_EQ(vqsim::allocListDepth(), allocLists);
        EXPECT_TRUE(constructor.metaData()->isConstructor());
        EXPECT_FALSE(constructor.metaData()->isPackageFunction());
        EXPECT_EQ(constructor.metaData()->getPackage(), kit);
        EXPECT_EQ(constructor.metaData()->getClassID(), COSNameID("kit.Gadget"));
        EXPECT_EQ(constructor.metaData()->getMethodName(), COSNameID("Gadget"));
        EXPECT_FALSE(request("kit.Gadget", "run", false).metaData()->isConstructor());
    }

    COSClassI* widget = COSClassI::igetClass(COSNameID("Widget"), false);
    COSInterface* classMeta = widget->getMetaObject();
    COSInterface* kitMeta = kit->getMetaObject();
    std::int32_t const classHolds = externalCount(classMeta);
    std::int32_t const kitHolds = externalCount(kitMeta);
    {
        ArrayHolder draw = request("Widget", "draw", false);
        OpaqueMethodMetaData* metaData = draw.metaData();
        ASSERT_NE(metaData, nullptr);
        EXPECT_EQ(metaData->getMetaObject(), classMeta);
        EXPECT_EQ(externalCount(classMeta), classHolds + 1);
        EXPECT_EQ(metaData->getPackage(), nullptr);
        EXPECT_EQ(metaData->getDefaultClient(), COSGetPublicClient());
        EXPECT_EQ(metaData->getAnyID(), COSNameID("any"));
        EXPECT_EQ(metaData->getAttributes(), &widget->getMethodData(COSNameID("draw")).attributes);
        EXPECT_EQ(metaData->getGeneration(), widget->getGeneration());
        EXPECT_FALSE(metaData->isOutdated());
        widget->updateClass();
        EXPECT_TRUE(metaData->isOutdated());
    }
    EXPECT_EQ(externalCount(classMeta), classHolds);

    kit->addFunction(makeMethod({ "tool" }));
    {
        ArrayHolder tool = request("kit", "tool", true);
        ASSERT_NE(tool.metaData(), nullptr);
        EXPECT_EQ(tool.metaData()->getMetaObject(), kitMeta);
        EXPECT_EQ(tool.metaData()->getPackage(), kit);
        EXPECT_EQ(externalCount(kitMeta), kitHolds + 1);
    }
    EXPECT_EQ(externalCount(kitMeta), kitHolds);
}

TEST_F(MethodArrayTest, AMetaDataArrayHoldsAndOwnsItsElement)
{
    bool deleted = false;
    auto* metaData = new WatchedMetaData(&deleted);
    vqArray_tag* array = omCreateOpaqueMetaDataArray(metaData);
    EXPECT_TRUE(teskIsTESK(array));
    EXPECT_TRUE(omIsSchemaID(array));
    EXPECT_EQ(vqGetM(array), 1u);
    EXPECT_EQ(vqGetN(array), 1u);
    EXPECT_EQ(metaDataOf(array), metaData);
    // Meta data of another kind is no method.
    EXPECT_EQ(methodMetaDataOf(array), nullptr);
    COSNameID cls("stale");
    EXPECT_TRUE(omGetMethodAndClassIDFromArray(array, cls).isEmpty());
    EXPECT_TRUE(cls.isEmpty());
    vqDestroyArray(array);
    EXPECT_TRUE(deleted);

    vqArray_tag* objects = omCreateTESKMatrix(1, 1, COSNameID("Widget"));
    vqArray_tag* number = vqsim::dbl(1);
    EXPECT_FALSE(omIsSchemaID(objects));
    EXPECT_FALSE(omIsSchemaID(number));
    EXPECT_FALSE(omIsSchemaID(nullptr));
    vqDestroyArray(objects);
    vqDestroyArray(number);
}

TEST_F(MethodArrayTest, AUserErrorWhileLoadingGivesNoArray)
{
    mdsim::DispatcherScope dispatcher;
    const int arrayLists = vqsim::arrayListDepth();
    const int allocLists = vqsim::allocListDepth();
    int loads = 0;
    mdsim::setLoadModuleHook([&loads](const char*) {
        ++loads;
        vqErrMsgIdAndTxt("test:broken", "the class file is broken");
    });
    EXPECT_EQ(request("Broken", "draw", false).array, nullptr);
    EXPECT_EQ(request("Broken", "draw", true).array, nullptr);
    EXPECT_GE(loads, 2);
    EXPECT_EQ(vqsim::arrayListDepth(), arrayLists);
    EXPECT_EQ(vqsim::allocListDepth(), allocLists);
    mdsim::setLoadModuleHook({});
}

TEST_F(MethodArrayTest, RunningOutOfMemoryRaisesItAndLeaksNothing)
{
    testsupport::sweepAllocationFailures({ "method array", [] {},
        [] { vqDestroyArray(omGetMethodArray(COSNameID("Widget"), COSNameID("draw"), false)); },
        [](bool) { return std::string(); } });
}

} // namespace
} // namespace calltest
