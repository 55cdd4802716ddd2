// The debug dumps of objects.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <ut/ut.h>

#include "tests/objects/ObjectTestSupport.h"

namespace tesk::test {
namespace {

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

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

} // namespace
} // namespace tesk::test
