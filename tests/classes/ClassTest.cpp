// The class object: lazy build, failed builds, the layout it chooses, and its instances.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "ClassTestSupport.h"
#include "classes/COSInterfaceLayouts.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "tests/support/ExpectError.h"

namespace {

using testsupport::expectError;

using namespace tesk;
using classtest::ClassRecord;
using classtest::TestClassInfo;

class ClassTest : public classtest::ClassTestBase { };

/// The class IDs of the children of an object, first to last.
std::vector<std::string> childClassNames(COSInterface* parent)
{
    std::vector<std::string> names;
    for (COSInterfacePtr child = parent->getFirstDown(); child; child = child->getRight())
        names.emplace_back(child->getClass()->getClassID().getText());
    return names;
}

TEST_F(ClassTest, BuildsOnceOnTheFirstQueryThatNeedsTheTables)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Widget", &record));
    ASSERT_NE(cls, nullptr);

    EXPECT_STREQ(cls->getDescription(), "A class of the tests");
    EXPECT_EQ(record.initializeCalls, 0);
    EXPECT_FALSE(cls->isInitialized());

    EXPECT_FALSE(cls->isSealed());
    EXPECT_FALSE(cls->isSealed());
    EXPECT_EQ(record.initializeCalls, 1);
    EXPECT_TRUE(record.lockedDuringInitialize);
    EXPECT_FALSE(cls->isLocked());
    EXPECT_TRUE(cls->isInitialized());

    const std::vector<std::string> expected
        = { "meta.PropertyList", "meta.MethodList", "meta.EventList", "meta.EnumeratedValueList" };
    EXPECT_EQ(childClassNames(cls->getMetaObject()), expected);
}

TEST_F(ClassTest, BuiltClassWithoutMembersAnswersFromItsOwnEntry)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Lonely", &record));
    ASSERT_NE(cls, nullptr);
    COSNameID self("Lonely");

    Enumeration<COSNameID> components = cls->getComponentClasses();
    ASSERT_TRUE(components.hasMoreElements());
    EXPECT_EQ(components.nextElement(), self);
    EXPECT_FALSE(components.hasMoreElements());
    EXPECT_FALSE(cls->getSuperclasses().hasMoreElements());

    EXPECT_TRUE(cls->isDerivedFrom(self));
    EXPECT_EQ(cls->getDistanceToOtherClass(self), 0);
    EXPECT_FALSE(cls->isDerivedFrom(getSchemaClassClassID()));
    EXPECT_EQ(cls->getDistanceToOtherClass(getSchemaClassClassID()), -1);

    EXPECT_EQ(cls->getProperty(COSNameID("Anything")), nullptr);
    EXPECT_FALSE(cls->getProperties().hasMoreElements());
    EXPECT_EQ(cls->getSuperclassDataSpec(self), (DataSpec { 0, 0, -1 }));
    EXPECT_EQ(cls->getSuperclassDataSpec(COSNameID("Unrelated")), DataSpec {});

    const std::uint32_t generation = cls->getGeneration();
    cls->updateClass();
    EXPECT_EQ(cls->getGeneration(), generation + 1);
}

TEST_F(ClassTest, AttributesOfAClassMayChangeOnlyWhileItIsBuilt)
{
    ClassRecord record;
    auto* info = new TestClassInfo("Forming", &record);
    COSClassI* cls = nullptr;
    bool allowedDuringBuild = false;
    info->failure = [&] { allowedDuringBuild = omIsAttributeSetAllowed(cls->getMetaObject()); };
    cls = addGlobal(info);
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(omIsAttributeSetAllowed(cls->getMetaObject()));
    cls->checkClass(true);
    EXPECT_TRUE(allowedDuringBuild);
    EXPECT_FALSE(omIsAttributeSetAllowed(cls->getMetaObject()));
    // An object that describes no class and is no member has nothing to protect.
    EXPECT_TRUE(omIsAttributeSetAllowed(cls->getMetaObject()->getFirstDown()));
    EXPECT_TRUE(omIsAttributeSetAllowed(nullptr));
}

/// How a test description fails its initializeClass.
struct BuildFailure {
    const char* label;
    std::function<void()> raise;
    std::string expectedID;
    std::string expectedMessage;
};

class FailedBuildTest : public classtest::ClassTestBase,
                        public ::testing::WithParamInterface<BuildFailure> { };

std::vector<BuildFailure> buildFailures()
{
    return {
        { "MessageException", [] { throwError<InvalidClassMsgException>("Broken"); },
            component_DOVRIK::catalog_class::key_InvalidClass().getName(), "'Broken' is not a valid class." },
        // The array library's error is a standard exception as well.
        { "ArrayLibraryError",
            [] { vqErrMsgId(component_DOVRIK::catalog_class::key_UndefinedCustomMetaClass("Broken")); },
            component_DOVRIK::catalog_class::key_UndefinedCustomMetaClass().getName(),
            "The custom meta class 'Broken' is not defined." },
    };
}

/// A description that leaves a temporary array behind, then fails.
TestClassInfo* failingInfo(ClassRecord* record, const BuildFailure& failure)
{
    auto* info = new TestClassInfo("Broken", record);
    info->failure = [raise = failure.raise] {
        vqCreateDoubleMatrix(1, 1, vqReal);
        raise();
    };
    return info;
}

TEST_P(FailedBuildTest, RaisingBuildRemovesTheClass)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(failingInfo(&record, GetParam()));
    ASSERT_NE(cls, nullptr);
    // Either kind of error, told apart by identifier and text.
    expectError<fl::except::IUserException>(
        GetParam().expectedID, GetParam().expectedMessage, [&] { cls->checkClass(true); });
    EXPECT_EQ(record.initializeCalls, 1);
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Broken")));
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Broken"), false), nullptr);
    EXPECT_TRUE(record.deleted);
}

TEST_P(FailedBuildTest, QuietBuildAnswersNullAndLeavesTheContextsBalanced)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(failingInfo(&record, GetParam()));
    ASSERT_NE(cls, nullptr);
    const int arrayLists = vqsim::arrayListDepth();
    const int allocLists = vqsim::allocListDepth();
    const long arrays = vqsim::liveArrays();

    COSClass* built = nullptr;
    EXPECT_NO_THROW(built = cls->checkClass(false));
    EXPECT_EQ(built, nullptr);
    EXPECT_EQ(vqsim::arrayListDepth(), arrayLists);
    EXPECT_EQ(vqsim::allocListDepth(), allocLists);
    EXPECT_EQ(vqsim::liveArrays(), arrays);
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Broken")));
    EXPECT_TRUE(record.deleted);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailedBuildTest, ::testing::ValuesIn(buildFailures()),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(ClassTest, QuietBuildOfASoundClassKeepsTheContextsBalanced)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Sound", &record));
    const int arrayLists = vqsim::arrayListDepth();
    EXPECT_EQ(cls->checkClass(false), cls);
    EXPECT_EQ(vqsim::arrayListDepth(), arrayLists);
    EXPECT_TRUE(cls->isInitialized());
}

/// A class entered in no table, whose build raises.
COSInterfacePtr unenteredFailingClass(const char* name, ClassRecord* record)
{
    auto* info = new TestClassInfo(name, record);
    info->failure = [] { throwError<InvalidClassMsgException>("Unbuildable"); };
    return COSClassI::createClass(info, nullptr);
}

TEST_F(ClassTest, FailedBuildOfAClassOutsideTheTableIsNotRetried)
{
    ClassRecord record;
    COSInterfacePtr metaObject = unenteredFailingClass("Outside", &record);
    COSClassI* cls = cosiToClass(metaObject);
    ASSERT_NE(cls, nullptr);

    EXPECT_THROW(cls->checkClass(true), InvalidClassMsgException);
    // Not entered anywhere, so nothing removed it; it stays unbuilt for good.
    EXPECT_NO_THROW(cls->checkClass(true));
    EXPECT_EQ(record.initializeCalls, 1);
    EXPECT_FALSE(cls->isInitialized());
    EXPECT_FALSE(cls->isLocked());
    EXPECT_FALSE(cls->getInstanceInterface());
}

TEST_F(ClassTest, DestroyingANeverBuiltClassSwallowsItsFailingBuild)
{
    ClassRecord record;
    COSInterfacePtr metaObject = unenteredFailingClass("Unbuilt", &record);
    COSClassI* cls = cosiToClass(metaObject);
    ASSERT_NE(cls, nullptr);
    // The test ends the class itself, so the meta object must not end it again.
    metaObject->setData(getSchemaClassClassID(), nullptr);

    EXPECT_NO_THROW(delete cls);
    EXPECT_EQ(record.initializeCalls, 1);
    EXPECT_TRUE(record.deleted);
}

/// The links of a layout, told apart by the layout classes.
enum class Links { kNone, kList, kLeaf, kTree, kCustom };

Links linksOf(COSInterface* object)
{
    if (dynamic_cast<COSInterfaceIT*>(object))
        return Links::kTree;
    if (dynamic_cast<COSInterfaceITL*>(object))
        return Links::kLeaf;
    if (dynamic_cast<COSInterfaceIL*>(object))
        return Links::kList;
    if (dynamic_cast<COSInterfaceIC*>(object))
        return Links::kCustom;
    return Links::kNone;
}

/// The layout a class chooses, as its instances show it.
struct LayoutCase {
    const char* label;
    COSConnectivity connectivity;
    bool handle;
    Links links;
};

class LayoutChoiceTest : public classtest::ClassTestBase,
                         public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(LayoutChoiceTest, InstancesTakeTheLayoutOfConnectivityAndKind)
{
    ClassRecord record;
    auto* info = new TestClassInfo("Shaped", &record);
    info->connectivity = GetParam().connectivity;
    info->handle = GetParam().handle;
    COSClassI* cls = addGlobal(info);
    ASSERT_NE(cls, nullptr);

    COSInterfacePtr object = cls->getInstanceInterface();
    ASSERT_TRUE(object);
    auto* instance = COSInterfaceI::from(object);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(linksOf(instance), GetParam().links);
    EXPECT_EQ(instance->getClassI(), cls);
    EXPECT_FALSE(instance->isAllocated());
    EXPECT_FALSE(instance->isConstructed());

    // Only the value form keeps a handle flag of its own.
    EXPECT_EQ(instance->isHandle(), GetParam().handle);
    instance->setHandle(true);
    EXPECT_TRUE(instance->isHandle());
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutChoiceTest,
    ::testing::Values(LayoutCase { "NoneValue", kNoConnectivity, false, Links::kNone },
        LayoutCase { "NoneHandle", kNoConnectivity, true, Links::kNone },
        LayoutCase { "ListValue", kListConnectivity, false, Links::kList },
        LayoutCase { "LeafValue", kLeafConnectivity, false, Links::kLeaf },
        LayoutCase { "TreeHandle", kTreeConnectivity, true, Links::kTree },
        LayoutCase { "CustomValue", kCustomConnectivity, false, Links::kCustom }),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(ClassTest, ConnectivityAboveCustomMakesNoInstances)
{
    ClassRecord record;
    auto* info = new TestClassInfo("Shapeless", &record);
    info->connectivity = static_cast<COSConnectivity>(5);
    COSClassI* cls = addGlobal(info);
    ASSERT_NE(cls, nullptr);
    EXPECT_FALSE(cls->getInstanceInterface());
    EXPECT_FALSE(cls->createInstance());
    EXPECT_EQ(record.allocations, 0);
}

TEST_F(ClassTest, AllocationStoresTheDefinitionsBlockAndCountsTheInstance)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Counted", &record));
    ASSERT_NE(cls, nullptr);
    COSNameID self("Counted");

    COSInterfacePtr object = cls->getInstanceInterface();
    ASSERT_TRUE(object);
    // An instance that was never allocated has nothing to free and is not counted.
    cls->deallocateInstance(object);
    EXPECT_TRUE(record.freedBlocks.empty());
    EXPECT_EQ(cls->getInstanceCount(), 0u);

    cls->allocateInstance(object);
    EXPECT_TRUE(object->isAllocated());
    EXPECT_EQ(object->getData(self), &record.blocks[0]);
    EXPECT_EQ(cls->getInstanceCount(), 1u);

    cls->deallocateInstance(object);
    EXPECT_EQ(record.freedBlocks, std::vector<void*> { &record.blocks[0] });
    EXPECT_EQ(object->getData(self), nullptr);
    EXPECT_EQ(cls->getInstanceCount(), 0u);
}

TEST_F(ClassTest, LastReleaseOfAnInstanceFreesItsBlockThroughTheClass)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Released", &record));
    ASSERT_NE(cls, nullptr);
    cls->checkClass(true);
    const std::int32_t liveBefore = COSInterfaceI::getLiveObjectCount();

    COSInterfacePtr object = cls->createInstance();
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->isAllocated());
    EXPECT_TRUE(object->isConstructed());
    EXPECT_EQ(cls->getInstanceCount(), 1u);

    object.release();
    EXPECT_EQ(record.freedBlocks, std::vector<void*> { &record.blocks[0] });
    EXPECT_EQ(cls->getInstanceCount(), 0u);
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
}

} // namespace
