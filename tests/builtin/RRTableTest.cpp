// RRTable's diagnostic methods and the dump of object arrays the array library is handed.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "builtin/registerRRTable.h"
#include "classes/COSClassI.h"
#include "classes/OpaqueMetaData.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/support/PrintedLines.h"

namespace {

using namespace tesk;

using testsupport::lines;

std::string address(const void* pointer)
{
    char text[32];
    std::snprintf(text, sizeof text, "%p", pointer);
    return text;
}

/// A value class with nothing in it, under any name.
class PlainCI final : public COSClassInfo {
public:
    explicit PlainCI(const char* name)
        : name_(name)
    {
    }
    const char* getName() const override { return name_; }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }

private:
    const char* name_;
};

class RRTableTest : public testsupport::RegistryTest {
protected:
    /// What a static call of the RRTable method prints.
    static std::string printedBy(const char* method, int inputCount = 0, const vqArray_tag** inputs = nullptr)
    {
        utsim::OutputCapture capture;
        omResolveMethod(COSGetPublicClient(), COSNameID("RRTable"), COSNameID(method), true)
            .call(0, nullptr, inputCount, inputs);
        return capture.text();
    }

    /// A new object of the class, in an array of its own.
    static vqArray_tag* construct(const char* cls)
    {
        return omConstructObjectWithClient(COSNameID(cls), 0, nullptr, COSGetPublicClient());
    }

    /// The lines an object's state prints under the label.
    static std::vector<std::string> stateLines(COSInterface* object, const char* label)
    {
        utsim::OutputCapture capture;
        COSInterfaceI::from(object)->dumpLifecycleState(label);
        return lines(capture.text());
    }
};

TEST_F(RRTableTest, HiddenHandleClassWithTwoStaticMethods)
{
    COSClassI* cls = COSClassI::igetClass(COSNameID("RRTable"), true);
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isHidden());
    EXPECT_TRUE(cls->isHandleClass());
    EXPECT_TRUE(cls->isDerivedFrom(COSNameID("handle")));
    EXPECT_EQ(cls->getConnectivity(), kTreeConnectivity);
    const struct {
        const char* name;
        int inputs;
        int optional;
    } expected[] = { { "dump", 2, 2 }, { "objgraphdump", 1, 0 } };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        COSIterator it = cls->getMethod(COSNameID(e.name))->getMethods();
        ASSERT_TRUE(it.hasMoreElements());
        COSMethodInfo* method = cosiToMethod(it.nextElement());
        EXPECT_TRUE(method->isStatic());
        EXPECT_EQ(method->getDescription(), nullptr);
        const COSMethodSignature* signature = method->getMethodSignature();
        EXPECT_EQ(signature->getNumberOfInputs(), e.inputs);
        EXPECT_EQ(signature->getNumberOfOptionalInputs(), e.optional);
        EXPECT_EQ(signature->getNumberOfOutputs(), 0);
    }
}

TEST_F(RRTableTest, DumpTellsWhetherFunctionHandleObjectsLiveBeyondTheirClass)
{
    // No such class: there is nothing live to report.
    EXPECT_EQ(printedBy("dump"), "function_handle_object: 0\n");

    COSClass::addGlobalClass(new PlainCI("function_handle_object"));
    EXPECT_EQ(printedBy("dump"), "function_handle_object: 0\n");
    vqArray_tag* live = construct("function_handle_object");
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(printedBy("dump"), "function_handle_object: 1\n");
    vqDestroyArray(live);
    EXPECT_EQ(printedBy("dump"), "function_handle_object: 0\n");
}

TEST_F(RRTableTest, ObjGraphDumpPrintsEachElementsStateUnderItsLabel)
{
    COSClass::addGlobalClass(new PlainCI("Dumped"));
    vqArray_tag* first = construct("Dumped");
    vqArray_tag* second = construct("Dumped");
    COSInterfacePtr a = omGetArrayElement(first, 0);
    COSInterfacePtr b = omGetArrayElement(second, 0);
    vqArray_tag* pair = omCreateTESKMatrix(1, 2, COSNameID("Dumped"));
    omSetArrayElement(pair, 0, a);
    omSetArrayElement(pair, 1, b);

    // The states as the objects print them, taken before the dump so they see the same counts.
    const std::vector<std::string> stateA = stateLines(a, "0.0");
    const std::vector<std::string> stateB = stateLines(b, "0.1");
    ASSERT_GE(stateA.size(), 2u);
    EXPECT_EQ(stateA[1].find("<0.0::>COSInterfaceI: "), 0u);

    const vqArray_tag* input = pair;
    const std::string p = address(pair);
    std::vector<std::string> expected
        = { "Dump TESK Opaque contents for " + p + ". 2 elements.", "Element 0:" };
    expected.insert(expected.end(), stateA.begin(), stateA.end());
    expected.push_back("Element 1:");
    expected.insert(expected.end(), stateB.begin(), stateB.end());
    expected.push_back("END Dump TESK Opaque contents for " + p + ".");
    EXPECT_EQ(lines(printedBy("objgraphdump", 1, &input)), expected);

    // An empty element has no object to ask.
    omSetArrayElement(pair, 1, COSInterfacePtr());
    expected = { "Dump TESK Opaque contents for " + p + ". 2 elements.", "Element 0:" };
    expected.insert(expected.end(), stateA.begin(), stateA.end());
    expected.push_back("Element 1:");
    expected.push_back("END Dump TESK Opaque contents for " + p + ".");
    EXPECT_EQ(lines(printedBy("objgraphdump", 1, &input)), expected);

    vqDestroyArray(pair);
    vqDestroyArray(second);
    vqDestroyArray(first);
}

TEST_F(RRTableTest, GenericDumpOfOneObjectAndOfArraysWithoutObjects)
{
    COSClass::addGlobalClass(new PlainCI("Dumped"));
    vqArray_tag* array = construct("Dumped");
    COSInterfacePtr object = omGetArrayElement(array, 0);
    {
        const std::vector<std::string> state = stateLines(object, "lbl");
        utsim::OutputCapture capture;
        EXPECT_EQ(genericTESKDump(1, static_cast<COSInterface*>(object), nullptr, "lbl"), nullptr);
        EXPECT_EQ(lines(capture.text()), state);
    }
    {
        utsim::OutputCapture capture;
        EXPECT_EQ(genericTESKDump(2, array, nullptr, "lbl"), nullptr);
        genericTESKDump(1, nullptr, nullptr, "lbl");
        EXPECT_EQ(capture.text(), "");
    }
    // A meta-data array is of the class system's kind but holds no objects.
    vqArray_tag* metaData = omCreateOpaqueMetaDataArray(new OpaqueMetaData(COSNameID("Dumped")));
    {
        utsim::OutputCapture capture;
        dumpVQArray(metaData, "0", true);
        const std::string p = address(metaData);
        EXPECT_EQ(lines(capture.text()),
            (std::vector<std::string> { "Dump TESK Opaque contents for " + p + ". 0 elements.",
                "END Dump TESK Opaque contents for " + p + "." }));
    }
    vqDestroyArray(metaData);
    vqDestroyArray(array);
}

} // namespace
