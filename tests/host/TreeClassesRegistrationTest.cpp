// Registering and unregistering the object-tree classes through "TreeConnect": the classes,
// their methods in order, a registration that meets a class of their names, and an
// unregistration refused while a tree class has a live object.
#include <string>
#include <vector>

#include <tesk/COSMethodSignature.h>

#include "host/ConnectBaseCI.h"
#include "host/registerConnectivityClasses.h"
#include "tests/host/TreeClassesTest.h"

namespace {

using namespace treetest;

const char* const kClasses[] = { "TreeTraversable", "TreeNode", "ProtectedTreeNode" };

class TreeClassesRegistrationTest : public TreeClassesTest { };

TEST_F(TreeClassesRegistrationTest, TheClassesAreHiddenAbstractLockedHandles)
{
    for (const char* name : kClasses) {
        SCOPED_TRACE(name);
        COSClassI* cls = named(name);
        ASSERT_NE(cls, nullptr);
        const COSClassInfo* info = cls->getInfo();
        EXPECT_TRUE(info->isHidden());
        EXPECT_TRUE(info->isAbstract());
        EXPECT_TRUE(info->isHandleClass());
        EXPECT_TRUE(info->isLocked());
        EXPECT_EQ(info->getConnectivity(),
            std::string(name) == "TreeTraversable" ? kNoConnectivity : kTreeConnectivity);
        if (std::string(name) != "TreeTraversable") {
            EXPECT_TRUE(cls->isDerivedFrom(COSNameID("TreeTraversable")));
        }
    }
    EXPECT_STREQ(named("TreeTraversable")->getInfo()->getDescription(),
        "Tree connectivity interface for handle objects");
    EXPECT_STREQ(named("TreeNode")->getInfo()->getDescription(), "Tree connectivity for handle objects");
}

TEST_F(TreeClassesRegistrationTest, MethodsCarryTheirNamesSignaturesAndAccess)
{
    struct Row {
        const char* node;
        const char* protectedName;
        const char* description;
        std::vector<std::string> inputs;
        int optional;
        bool changes;
    };
    const Row rows[] = {
        { "getParent", "getParent", "Get parent object", { "@ scalar" }, 0, false },
        { "getFirstChild", "getFirstChild", "Get first child object", { "@ scalar" }, 0, false },
        { "getLastChild", "getLastChild", "Get last child object", { "@ scalar" }, 0, false },
        { "getNext", "getNext", "Get next sibling object", { "@ scalar" }, 0, false },
        { "getPrevious", "getPrevious", "Get previous sibling object", { "@ scalar" }, 0, false },
        { "getChildren", "getChildren", "Get children objects", { "@ scalar" }, 0, false },
        { "addChildren", "ptdAddChildren", "Add objects to child list", { "@ scalar", "@", "string" }, 1,
            true },
        { "disconnect", "ptdDisconnect", "Remove subtree from child list of parent", { "@" }, 0, true },
        { "insertBefore", "ptdInsertBefore", "Insert sibling objects before object", { "@ scalar", "@" }, 0,
            true },
        { "insertAfter", "ptdInsertAfter", "Insert sibling objects after object", { "@ scalar", "@" }, 0,
            true },
    };
    for (const char* cls : kClasses) {
        const std::string self = cls;
        const bool traversable = self == "TreeTraversable";
        for (std::size_t r = 0; r < std::size(rows); ++r) {
            const Row& row = rows[r];
            const bool isProtected = self == "ProtectedTreeNode";
            const char* name = isProtected ? row.protectedName : row.node;
            SCOPED_TRACE(self + "." + name);
            COSMethodInfo* definition = method(cls, name);
            if (traversable && r >= 5) {
                EXPECT_EQ(definition, nullptr);
                continue;
            }
            ASSERT_NE(definition, nullptr);
            EXPECT_STREQ(definition->getDescription(), row.description);
            EXPECT_EQ(definition->isAbstract(), traversable);
            EXPECT_EQ(
                definition->getMemberAccess(), isProtected && row.changes ? kProtectedAccess : kPublicAccess);
            const COSMethodSignature* signature = definition->getMethodSignature();
            ASSERT_EQ(signature->getNumberOfInputs(), static_cast<int>(row.inputs.size()));
            for (std::size_t i = 0; i < row.inputs.size(); ++i) {
                std::string expected = row.inputs[i];
                if (expected[0] == '@')
                    expected = self + expected.substr(1);
                EXPECT_STREQ(signature->getInputType(static_cast<int>(i)).getText(), expected.c_str());
            }
            EXPECT_EQ(signature->getNumberOfOptionalInputs(), row.optional);
            EXPECT_EQ(signature->getNumberOfOutputs(), row.changes ? 0 : 1);
            if (!row.changes) {
                EXPECT_STREQ(signature->getOutputType(0).getText(), cls);
            }
        }
    }
}

TEST_F(TreeClassesRegistrationTest, TheClassesListTheirMethodsInTableOrder)
{
    const struct {
        const char* cls;
        std::vector<std::string> methods;
    } cases[] = {
        { "TreeTraversable", { "getParent", "getFirstChild", "getLastChild", "getNext", "getPrevious" } },
        { "TreeNode",
            { "getParent", "getFirstChild", "getLastChild", "getNext", "getPrevious", "getChildren",
                "addChildren", "disconnect", "insertBefore", "insertAfter" } },
        { "ProtectedTreeNode",
            { "getParent", "getFirstChild", "getLastChild", "getNext", "getPrevious", "getChildren",
                "ptdAddChildren", "ptdDisconnect", "ptdInsertBefore", "ptdInsertAfter" } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.cls);
        std::vector<std::string> listed;
        for (COSIterator it = named(row.cls)->getMethods(); it.hasMoreElements();)
            listed.emplace_back(cosiToMethod(it.nextElement())->getName());
        // The built-in methods every class gets follow the table's.
        ASSERT_GE(listed.size(), row.methods.size());
        listed.resize(row.methods.size());
        EXPECT_EQ(listed, row.methods);
    }
}

TEST_F(TreeClassesRegistrationTest, SwitchingOnTwiceRegistersOnce)
{
    COSClassI* node = named("TreeNode");
    ASSERT_TRUE(svsim::setFeature("TreeConnect", 1));
    EXPECT_EQ(named("TreeNode"), node);
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(TreeClassesRegistrationTest, SwitchingOffRemovesTheClassesAndOnAgainBringsThemBack)
{
    svsim::setFeature("TreeConnect", 0);
    for (const char* name : kClasses)
        EXPECT_FALSE(COSClassI::isClassCreated(COSNameID(name))) << name;
    svsim::setFeature("TreeConnect", 1);
    for (const char* name : kClasses)
        EXPECT_TRUE(COSClassI::isClassCreated(COSNameID(name))) << name;
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(TreeClassesRegistrationTest, OtherModesDoNothing)
{
    registerConnectivityClasses(2);
    registerConnectivityClasses(-1);
    for (const char* name : kClasses)
        EXPECT_TRUE(COSClassI::isClassCreated(COSNameID(name))) << name;
}

TEST_F(TreeClassesRegistrationTest, AClassOfTheirNamesStopsTheRegistration)
{
    svsim::setFeature("TreeConnect", 0);
    calltest::defineClass("TreeNode", {});
    svsim::setFeature("TreeConnect", 1);
    EXPECT_EQ(vqsim::warnings(),
        (std::vector<vqsim::Warning> { { "DOVRIK:connectivity:CannotRegisterTreeClasses",
            "The object tree classes cannot be registered: a class of one of their names exists." } }));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("TreeTraversable")));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("ProtectedTreeNode")));
    EXPECT_EQ(dynamic_cast<ConnectBaseCI*>(named("TreeNode")->getInfo()), nullptr);
    // Still unregistered: once the user's class is gone, switching on registers.
    COSClassI::removeClass(COSNameID("TreeNode"));
    vqsim::clearWarnings();
    svsim::setFeature("TreeConnect", 1);
    EXPECT_TRUE(COSClassI::isClassCreated(COSNameID("ProtectedTreeNode")));
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(TreeClassesRegistrationTest, ALiveTreeObjectKeepsTheClassesRegisteredAndLocked)
{
    defineNode("N", { "TreeNode" });
    defineNode("PN", { "ProtectedTreeNode" });
    COSInterfacePtr live = named("N")->createInstance();
    svsim::setFeature("TreeConnect", 0);
    EXPECT_EQ(vqsim::warnings(),
        (std::vector<vqsim::Warning> { { "DOVRIK:connectivity:CannotUnregisterTreeClasses",
            "The object tree classes cannot be unregistered while they are in use." } }));
    for (const char* name : kClasses) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(COSClassI::isClassCreated(COSNameID(name)));
        EXPECT_TRUE(named(name)->getInfo()->isLocked());
    }
    EXPECT_NE(method("ProtectedTreeNode", "ptdAddChildren"), nullptr);
    // Once the object is gone the classes go, and N with them.
    live->destroy(nullptr);
    live = COSInterfacePtr();
    vqsim::clearWarnings();
    svsim::setFeature("TreeConnect", 0);
    EXPECT_TRUE(vqsim::warnings().empty());
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("TreeNode")));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("N")));
}

TEST_F(TreeClassesRegistrationTest, AMissingClassIsSkippedWhenUnregistering)
{
    static_cast<ConnectBaseCI*>(named("ProtectedTreeNode")->getInfo())->setLocked(false);
    COSClassI::removeClass(COSNameID("ProtectedTreeNode"));
    ASSERT_FALSE(COSClassI::isClassCreated(COSNameID("ProtectedTreeNode")));
    svsim::setFeature("TreeConnect", 0);
    EXPECT_TRUE(vqsim::warnings().empty());
    for (const char* name : kClasses)
        EXPECT_FALSE(COSClassI::isClassCreated(COSNameID(name))) << name;
}

} // namespace
