// The debug dumps of objects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSGenericClass.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericPropI.h"
#include "sim/TestArrayType.h"
#include "sim/vqsim.h"
#include "tests/objects/ObjectTestSupport.h"
#include "tests/support/GlobalRegistrations.h"
#include "tests/support/PrintedLines.h"

namespace tesk::test {
namespace {

using testsupport::lines;

/// P with children A (holding A1) and B, all without a class.
struct SmallTree {
    COSInterfacePtr root = new Node("P");
    Node* a = new Node("A");
    Node* a1 = new Node("A1");
    Node* b = new Node("B");
    SmallTree()
    {
        root->addChild(nullptr, a);
        a->addChild(nullptr, a1);
        root->addChild(nullptr, b);
    }
};

TEST(DumpTest, TreeIndentsTwoBlanksPerLevel)
{
    SmallTree tree;
    utsim::OutputCapture capture;
    COSInterfaceI::from(tree.root)->dumpTree(0);
    EXPECT_EQ((std::vector<std::string> { "*", "  *", "    *", "  *" }), lines(capture.text()));
}

TEST(DumpTest, IndentStopsAtOneHundredAndSixtyBlanksOnEveryLevel)
{
    SmallTree tree;
    auto* root = COSInterfaceI::from(tree.root);
    auto blanks = [](std::size_t n) { return std::string(n, ' ') + "*"; };
    {
        utsim::OutputCapture capture;
        root->dumpTree(157);
        EXPECT_EQ((std::vector<std::string> { blanks(157), blanks(159), blanks(160), blanks(159) }),
            lines(capture.text()));
    }
    utsim::OutputCapture capture;
    root->dumpTree(200);
    EXPECT_EQ((std::vector<std::string> { blanks(160), blanks(160), blanks(160), blanks(160) }),
        lines(capture.text()));
}

TEST(DumpTest, ChildWhoseUpLinkPointsElsewhereIsReported)
{
    SmallTree tree;
    auto* root = COSInterfaceI::from(tree.root);
    tree.b->setUp(tree.a);
    utsim::OutputCapture capture;
    root->dumpTree(0);
    tree.b->setUp(root);
    EXPECT_EQ(
        (std::vector<std::string> { "*", "  *", "    *", "  --> Inconsistent up-down pointers", "  *" }),
        lines(capture.text()));
}

TEST(DumpTest, LifecycleStateOfDestroyedObjectIsThreeLines)
{
    auto* raw = new Node("D");
    COSInterfacePtr held(raw);
    raw->destroy(nullptr);
    ASSERT_TRUE(raw->isDestroyed());
    utsim::OutputCapture capture;
    raw->dumpLifecycleState("cap");
    const std::vector<std::string> printed = lines(capture.text());
    ASSERT_EQ(3u, printed.size());
    EXPECT_EQ(0u, printed[0].find("COSI 0x"));
    EXPECT_NE(std::string::npos, printed[0].find(" IS DESTROYED."));
    EXPECT_EQ(0u, printed[1].find("<cap::>COSInterfaceI: "));
    EXPECT_NE(std::string::npos, printed[1].find("fUseCycleDet int ext rootcyc 1 0 1 0"));
    EXPECT_EQ(0u, printed[2].find("# End DESTROYED COSI "));
}

TEST(DumpTest, LifecycleStateOfLiveObjectEndsWithItsEndLine)
{
    auto* raw = new Node("L");
    COSInterfacePtr held(raw);
    utsim::OutputCapture capture;
    raw->dumpLifecycleState("cap");
    const std::vector<std::string> printed = lines(capture.text());
    ASSERT_GE(printed.size(), 3u);
    EXPECT_EQ(0u, printed[0].find("COSI: 0x"));
    EXPECT_NE(std::string::npos, printed[0].find(". Classname: ."));
    EXPECT_EQ(0u, printed[1].find("<cap::>COSInterfaceI: "));
    EXPECT_EQ(0u, printed.back().find("# End COSI "));
}

/// The properties of "Holder": one plain word, two that hold arrays.
struct HolderProps {
    COSGenericPropI* plain = nullptr;
    COSGenericPropI* held = nullptr;
    COSGenericPropI* other = nullptr;
};

HolderProps& holderProps()
{
    static HolderProps props;
    return props;
}

class DumpPropertyTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
        COSTypeRepository::addGlobalType(new sim::TestArrayType("arr"));
        COSGenericClass::createNewGenericClass(
            COSString("Holder"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
                HolderProps& p = holderProps();
                p.plain = new COSGenericPropI(COSString("Plain"), COSNameID("w"), COSNameID());
                p.held = new COSGenericPropI(COSString("Held"), COSNameID("arr"), COSNameID());
                p.other = new COSGenericPropI(COSString("Other"), COSNameID("arr"), COSNameID());
                for (COSGenericPropI* property : { p.plain, p.held, p.other })
                    cls->addProperty(property);
            });
        holder = COSClassI::igetClass(COSNameID("Holder"), false);
        ASSERT_NE(holder, nullptr);
        object = holder->createInstance();
        // A word that is no array: the dump must not read it as one.
        holderProps().plain->setRawValue(object, COSValue::fromWord(8));
    }

    /// The lines the dump prints between the root record and its end line.
    std::vector<std::string> propertyLines()
    {
        utsim::OutputCapture capture;
        COSInterfaceI::from(object)->dumpLifecycleState("cap");
        std::vector<std::string> printed = lines(capture.text());
        EXPECT_GE(printed.size(), 4u);
        EXPECT_EQ(0u, printed[2].find("<cap::>RootRecord: "));
        EXPECT_EQ(0u, printed.back().find("# End COSI "));
        return { printed.begin() + 3, printed.end() - 1 };
    }

    /// The property's stored array as %p prints it.
    std::string storedArray(COSGenericPropI* property)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%p", pointerValue<void*>(property->getRawValue(object)));
        return text;
    }

    COSClassI* holder = nullptr;
    COSInterfacePtr object;
};

TEST_F(DumpPropertyTest, EachArrayKindGetsItsCaptionArrayDumpAndEndLine)
{
    const char* field = "f";
    struct Case {
        const char* label;
        vqArray_tag* array;
        const char* kindLine;
        const char* arrayLine;
    };
    const Case cases[] = {
        { "cell", vqCreateCellMatrix(1, 2), "is cell array.", "Class cell. Size 1x2." },
        { "struct", vqCreateStructMatrix(1, 1, 1, &field), "is struct/obj array.",
            "Class struct. Size 1x1." },
        { "function handle", vqsim::makeCallbackHandle([](int, vqArray_tag**, int, vqArray_tag**) {}),
            "is Fcnhandle.", "Class function_handle. Size 1x1." },
        // Start-up hands the array library the class system's own dump for object arrays.
        { "object array", omCreateTESKEmpty(COSNameID("Holder")), "is TESK.", nullptr },
        { "numbers", vqCreateDoubleMatrix(2, 2, vqReal), nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        holderProps().held->setRawValue(object, COSValue(c.array));
        const std::string p = storedArray(holderProps().held);
        std::vector<std::string> expected;
        if (c.kindLine) {
            expected = { "<cap.0::>Property Held " + std::string(c.kindLine) + "  vqArray: " + p
                + ". Dumping..." };
            if (c.arrayLine) {
                expected.push_back("<cap.0::>vqArray: " + p + ". " + c.arrayLine);
            } else {
                expected.push_back("Dump TESK Opaque contents for " + p + ". 0 elements.");
                expected.push_back("END Dump TESK Opaque contents for " + p + ".");
            }
            expected.push_back("<::cap.0>End property Held for vqArray " + p + ".");
        }
        EXPECT_EQ(expected, propertyLines());
        vqDestroyArray(c.array);
    }
}

TEST_F(DumpPropertyTest, ArraysAreNumberedAmongThePropertiesHoldingOne)
{
    vqArray_tag* cells = vqCreateCellMatrix(1, 1);
    holderProps().held->setRawValue(object, COSValue(cells));
    holderProps().other->setRawValue(object, COSValue(cells));
    std::vector<std::string> captions;
    for (const std::string& line : propertyLines()) {
        if (line.find(" is cell array.") != std::string::npos)
            captions.push_back(line.substr(0, line.find(" is ")));
    }
    // The table's order decides which property comes first.
    const std::vector<std::string> heldFirst = { "<cap.0::>Property Held", "<cap.1::>Property Other" };
    const std::vector<std::string> otherFirst = { "<cap.0::>Property Other", "<cap.1::>Property Held" };
    EXPECT_TRUE(captions == heldFirst || captions == otherFirst) << testing::PrintToString(captions);
    vqDestroyArray(cells);
}

} // namespace
} // namespace tesk::test
