// handle's isvalid: its attributes and signature, its answer for each element slot, and that a
// handle subclass inherits it and may not redefine it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "builtin/HandleIsvalidMI.h"
#include "classes/COSClassI.h"
#include "classes/OpaqueMetaData.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/MethodCallSupport.h"
#include "tests/classes/NameTexts.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;
using tesk::test::texts;
using testsupport::expectError;
namespace keys = component_DOVRIK::catalog_class;

const char* const kHolder = "IsvalidHolder";

/// The definitions a method list holds.
std::vector<COSMethodInfo*> definitionsIn(COSMethodList* list)
{
    std::vector<COSMethodInfo*> found;
    if (!list)
        return found;
    for (COSIterator it = list->getMethods(); it.hasMoreElements();)
        found.push_back(cosiToMethod(it.nextElement()));
    return found;
}

class HandleIsvalidTest : public testsupport::RegistryTest {
protected:
    void TearDown() override
    {
        for (vqArray_tag* array : arrays_)
            vqDestroyArray(array);
        RegistryTest::TearDown();
    }

    /// A handle class of the tests whose definition adds the methods of the shape.
    static COSClassI* defineHandle(const char* name, calltest::ClassShape shape = {})
    {
        calltest::shapes()[name] = std::move(shape);
        COSGenericClass::createNewGenericClass(COSString(name), &calltest::addMembers)->setHandleClass(true);
        return COSClassI::igetClass(COSNameID(name), false);
    }

    vqArray_tag* keep(vqArray_tag* array)
    {
        arrays_.push_back(array);
        return array;
    }

    /// An object array of those dimensions, each slot holding a new object of the holder class.
    vqArray_tag* objects(std::vector<std::size_t> dims)
    {
        vqArray_tag* array = keep(omCreateTESKMatrix(0, 0, COSNameID(kHolder)));
        omResizeTESKArray(array, dims.size(), dims.data());
        for (std::size_t i = 0; i < vqGetNumberOfElements(array); ++i) {
            vqArray_tag* one
                = omConstructObjectWithClient(COSNameID(kHolder), 0, nullptr, COSGetPublicClient());
            omSetArrayElement(array, i, omGetArrayElement(one, 0));
            vqDestroyArray(one);
        }
        return array;
    }

    static vqArray_tag* isvalid(const vqArray_tag* array)
    {
        HandleIsvalidMI method;
        int outputCount = 0;
        COSValue input(array);
        COSValue output;
        method.invoke(COSGetPublicClient(), outputCount, &output, 1, &input);
        EXPECT_EQ(outputCount, 1);
        return pointerValue<vqArray_tag*>(output);
    }

    static std::vector<std::size_t> dimsOf(const vqArray_tag* array)
    {
        return { vqGetDims(array), vqGetDims(array) + vqGetNumberOfDimensions(array) };
    }

    static std::vector<bool> valuesOf(const vqArray_tag* logical)
    {
        const bool* values = vqGetLogicals(logical);
        return std::vector<bool>(values, values + vqGetNumberOfElements(logical));
    }

private:
    std::vector<vqArray_tag*> arrays_;
};

TEST_F(HandleIsvalidTest, HandleDefinesItSealedWithItsSignature)
{
    COSClassI* handle = COSClassI::igetClass(COSNameID("handle"), false);
    ASSERT_NE(handle, nullptr);
    ASSERT_NE(handle->checkClass(true), nullptr);
    const std::vector<COSMethodInfo*> definitions = definitionsIn(handle->getMethod(COSNameID("isvalid")));
    ASSERT_EQ(definitions.size(), 1u);
    COSMethodInfo* method = definitions[0];
    EXPECT_NE(dynamic_cast<HandleIsvalidMI*>(method), nullptr);
    EXPECT_TRUE(method->isSealed());
    EXPECT_EQ(method->getMemberAccess(), kPublicAccess);
    EXPECT_FALSE(method->isStatic());
    EXPECT_FALSE(method->isAbstract());
    EXPECT_TRUE(method->isFirstArgDispatch());
    EXPECT_TRUE(method->isVisible());
    EXPECT_FALSE(method->doesMethodOverrideAllSignatures());

    COSMethodSignature* signature = method->getMethodSignature();
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(method->getMethodSignature(), signature);
    EXPECT_EQ(texts(signature->getInputTypes()), std::vector<std::string> { "handle" });
    EXPECT_EQ(texts(signature->getInputNames()), std::vector<std::string> { "obj" });
    EXPECT_EQ(texts(signature->getOutputTypes()), std::vector<std::string> { "logical" });
    EXPECT_EQ(texts(signature->getOutputNames()), std::vector<std::string> { "validity" });
    EXPECT_FALSE(signature->isVariableInputs());
    EXPECT_FALSE(signature->isVariableOutputs());

    // A handle subclass sees handle's definition and no other.
    COSClassI* holder = defineHandle(kHolder);
    ASSERT_NE(holder->checkClass(true), nullptr);
    EXPECT_TRUE(definitionsIn(holder->getMethod(COSNameID("isvalid"))).empty());
    EXPECT_EQ(definitionsIn(holder->getAnyPublicMethod(COSNameID("isvalid"))), definitions);
}

TEST_F(HandleIsvalidTest, TrueForEachSlotHoldingAnObjectNotDestroyed)
{
    defineHandle(kHolder);
    vqArray_tag* threeWithMiddleDestroyed = objects({ 1, 3 });
    omGetArrayElement(threeWithMiddleDestroyed, 1)->destroy(COSGetPublicClient());
    vqArray_tag* emptySlot = objects({ 2, 2 });
    omSetArrayElement(emptySlot, 2, COSInterfacePtr());
    vqArray_tag* metaData = keep(omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID(kHolder))));
    const struct {
        const char* input;
        const vqArray_tag* array;
        std::vector<std::size_t> dims;
        std::vector<bool> values;
    } cases[] = {
        { "middle object destroyed", threeWithMiddleDestroyed, { 1, 3 }, { true, false, true } },
        { "an empty slot", emptySlot, { 2, 2 }, { true, true, false, true } },
        { "three dimensions", objects({ 2, 1, 2 }), { 2, 1, 2 }, { true, true, true, true } },
        { "0-by-0", keep(omCreateTESKEmpty(COSNameID(kHolder))), { 0, 0 }, {} },
        { "0-by-3", keep(omCreateTESKMatrix(0, 3, COSNameID(kHolder))), { 0, 3 }, {} },
        // Arrays holding no objects answer false for every element.
        { "numbers", keep(vqCreateDoubleMatrix(2, 3, vqReal)), { 2, 3 }, std::vector<bool>(6, false) },
        { "meta-data array", metaData, { 1, 1 }, { false } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        vqArray_tag* result = keep(isvalid(c.array));
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->classID(), vqLogicalClass);
        EXPECT_EQ(dimsOf(result), c.dims);
        EXPECT_EQ(valuesOf(result), c.values);
    }
}

TEST_F(HandleIsvalidTest, InputThatIsNoArrayIsRefused)
{
    HandleIsvalidMI method;
    COSValue output;
    int outputCount = 0;
    expectError<vq::ArrayException>(vq::kErrMinrhs, "Not enough input arguments.",
        [&] { method.invoke(COSGetPublicClient(), outputCount, &output, 0, nullptr); });
    const COSValue none(static_cast<vqArray_tag*>(nullptr));
    expectError<vq::ArrayException>(vq::kErrNullArray, "An array argument is null.",
        [&] { method.invoke(COSGetPublicClient(), outputCount, &output, 1, &none); });
    EXPECT_EQ(outputCount, 0);
    EXPECT_EQ(pointerValue<vqArray_tag*>(output), nullptr);
}

TEST_F(HandleIsvalidTest, CalledByNameThroughHandleAndThroughASubclass)
{
    defineHandle(kHolder);
    // Live objects only: without the dispatcher an array keeps no class once an element is
    // destroyed, and the input conversion to "handle" refuses it.
    vqArray_tag* pair = objects({ 1, 2 });
    for (const char* cls : { "handle", kHolder }) {
        SCOPED_TRACE(cls);
        vqArray_tag* result = nullptr;
        const vqArray_tag* inputs[] = { pair };
        ASSERT_TRUE(omCallMethod(
            COSNameID(cls), COSNameID("isvalid"), COSGetPublicClient(), 1, &result, 1, inputs, false));
        ASSERT_NE(result, nullptr);
        keep(result);
        EXPECT_EQ(valuesOf(result), (std::vector<bool> { true, true }));
    }
}

TEST_F(HandleIsvalidTest, ASubclassMayNotRedefineIt)
{
    calltest::Shape own { "isvalid" };
    own.inputs = { "handle" };
    own.outputs = { "logical" };
    COSClassI* cls = defineHandle("OwnIsvalid", { {}, { own } });
    expectError<MethodOverrideSealedMsgException>(keys::key_methodOverrideSealed().getName(),
        "The method 'isvalid' in class 'OwnIsvalid' overrides a sealed method of class 'handle'.",
        [&] { cls->checkClass(true); });
}

} // namespace
