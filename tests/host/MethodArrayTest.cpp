// Method arrays: which requests find a method, what the meta data records, and reading an
// array back.
#include "tests/classes/MethodCallSupport.h"

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSPackage.h>

#include "classes/OpaqueMethodMetaData.h"
#include "host/omObjectArrayI.h"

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
    char const* getName() override { return "toolbox"; }
    void initializePackage(COSPackage* package) override { package->addFunction(makeMethod({"helper"})); }
};

class MethodArrayTest : public MethodCallTestBase {
protected:
    void SetUp() override
    {
        MethodCallTestBase::SetUp();
        Shape factory{"make"};
        factory.isStatic = true;
        defineClass("Widget", {{}, {{"Widget"}, {"draw"}, factory}});
    }
    static ArrayHolder request(char const* name, char const* method, bool isStatic)
    {
        return {omGetMethodArray(COSNameID(name), COSNameID(method), isStatic)};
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

    // A static call reaches it with no static check.
    vqArray_tag const* x = vqsim::dbl(1);
    vqArray_tag* output = nullptr;
    EXPECT_TRUE(omCallMethod(COSNameID("toolbox"), COSNameID("helper"), COSGetPublicClient(), 1, &output, 1, &x, true));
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
    for (vqArray_tag const* other : std::vector<vqArray_tag const*>{nullptr, objects, number}) {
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
    OpaqueMetaData classMetaData{COSNameID("Widget")};
    EXPECT_TRUE(draw.metaData()->isEqual(&classMetaData));
}

TEST_F(MethodArrayTest, ASuperclassReachesItsPrivateMethodOnASubclass)
{
    // Code of Parent asks for its private helper on Child, which cannot see it.
    static vqArray_tag* found = nullptr;
    Shape helper{"helper", kPrivateAccess};
    helper.tag = "parent helper";
    Shape caller{"callHelper"};
    caller.inputs = {};
    caller.body = [](COSClient const*, int&, COSValue*, int, COSValue const*) {
        found = omGetMethodArray(COSNameID("Child"), COSNameID("helper"), false);
        vqSetArrayScope(found, 0);
        vqArray_tag const* x = vqsim::dbl(1);
        vqArray_tag* output = nullptr;
        // No client: the current one, Parent's own code.
        EXPECT_TRUE(omCallMethodWithClient(found, false, nullptr, 1, &output, 1, &x, nullptr, nullptr, nullptr));
    };
    COSClassI* parent = defineClass("Parent", {{}, {helper, caller}});
    defineClass("Child", {{"Parent"}});
    mdsim::DispatcherScope dispatcher;
    mdsim::setExecutionDepth(dispatcher.dispatcher(), 1);

    EXPECT_EQ(request("Child", "helper", false).array, nullptr);
    vqArray_tag* output = nullptr;
    ASSERT_TRUE(omCallMethod(COSNameID("Parent"), COSNameID("callHelper"), COSGetPublicClient(), 1, &output, 0,
                             nullptr, false));
    ASSERT_NE(methodMetaDataOf(found), nullptr);
    EXPECT_EQ(methodMetaDataOf(found)->getClass(), COSClassI::igetClass(COSNameID("Child"), false));
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[1].method, "parent helper");
    EXPECT_EQ(calls()[1].top, parent->getClient());
    vqDestroyArray(found);
}

TEST_F(MethodArrayTest, AUserErrorWhileLoadingGivesNoArray)
{
    mdsim::DispatcherScope dispatcher;
    int loads = 0;
    mdsim::setLoadModuleHook([&loads](char const*) {
        ++loads;
        vqErrMsgIdAndTxt("test:broken", "the class file is broken");
    });
    EXPECT_EQ(request("Broken", "draw", false).array, nullptr);
    EXPECT_EQ(request("Broken", "draw", true).array, nullptr);
    EXPECT_GE(loads, 2);
    mdsim::setLoadModuleHook({});
}

}  // namespace
}  // namespace calltest
