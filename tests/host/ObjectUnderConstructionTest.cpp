// The object a class file's constructor asks for: the one under construction, or a new one
// for code of the class that runs outside every construction.
#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConstructionHandlers.h>
#include <tesk/teskMAPI.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExecutionFrames.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

namespace keys = component_DOVRIK::catalog_class;
using testsupport::expectError;

class ObjectUnderConstructionTest : public classtest::ClassTestBase {
protected:
    // Calls the entry point as a class file would, with one output and no inputs. If it raises,
    // the error passes straight to the test.
    static vqArray_tag* objectUnderConstruction()
    {
        vqArray_tag* output = nullptr;
        teskInstance(1, &output, 0, nullptr);
        return output;
    }
    // The temporaries hold objects: they go before their classes do.
    void TearDown() override
    {
        temporaries.leave();
        classtest::ClassTestBase::TearDown();
    }

    vq::TemporaryScope temporaries;
    mdsim::DispatcherScope scope;
    // Handed to the class info, which counts its allocations here; a new fixture per test starts
    // the count afresh.
    classtest::ClassRecord record;
};

TEST_F(ObjectUnderConstructionTest, TwoAsksInOneConstructionGiveTheSameObjectMadeOnce)
{
    COSClassI* cls = addGlobal(new classtest::TestClassInfo("Built", &record));
    cls->checkClass(true);
    ConstructorInstanceData data(cls->getClassID());
    // The array has the class but no element yet, which marks a construction whose object is still
    // to be made. The first ask creates it and stores it here, and the second finds it.
    data.setObjectArray(omCreateTESKEmpty(cls->getClassID()));
    data.makeCurrent();
    // Taken before the asks, so that the later comparison shows exactly one instance was added.
    const std::uint64_t instances = cls->getInstanceCount();

    vqArray_tag* first = objectUnderConstruction();
    vqArray_tag* second = objectUnderConstruction();
    // The record is a local object and must stop being current before the assertions, because a
    // failed ASSERT returns from the test at once.
    data.restorePrevious();

    ASSERT_TRUE(teskIsTESK(first));
    ASSERT_EQ(vqGetM(first), 1u);
    ASSERT_EQ(vqGetN(first), 1u);
    ASSERT_TRUE(teskIsTESK(second));
    EXPECT_EQ(omGetArrayElement(first, 0), omGetArrayElement(second, 0));
    // The object handed out must also be the one kept in the record, not a copy of it.
    EXPECT_EQ(omGetArrayElement(first, 0), omGetArrayElement(data.getObjectArray(), 0));
    EXPECT_EQ(record.allocations, 1);
    EXPECT_EQ(cls->getInstanceCount(), instances + 1);
}

TEST_F(ObjectUnderConstructionTest, OutsideAConstructionTheRunningClassGetsANewObject)
{
    COSClassI* cls = addGlobal(new classtest::TestClassInfo("Loose", &record));
    // A record without objects is not a construction of them; it is current again after.
    ConstructorInstanceData bare(COSNameID("Other"));
    bare.makeCurrent();
    vqArray_tag* made = nullptr;
    // The class is found from the running file: Loose.m leads to the class Loose, although the
    // current record names another.
    testsupport::inMethodOfFile("f", "/code/Loose.m", [&] { made = objectUnderConstruction(); });
    EXPECT_EQ(ConstructorInstanceData::current(), &bare);
    bare.restorePrevious();

    ASSERT_TRUE(teskIsTESK(made));
    EXPECT_EQ(omGetHomogeneousClass(made, false), cls);
    ASSERT_EQ(vqGetM(made), 1u);
    ASSERT_EQ(vqGetN(made), 1u);
    COSInterfacePtr object = omGetArrayElement(made, 0);
    ASSERT_TRUE(object);
    EXPECT_TRUE(object->isAllocated());
    // Nothing in this test checks the class beforehand, so the ask itself has to initialize it.
    EXPECT_TRUE(cls->isInitialized());
    EXPECT_EQ(record.allocations, 1);
}

TEST_F(ObjectUnderConstructionTest, CodeOfNoClassOrOfAClassStillBeingDefinedIsRefused)
{
    // Here no code is running at all; in the next case a file is running, but its name belongs to
    // no class.
    expectError<vq::ArrayException>(keys::key_ParseError().getName(),
        "The running code does not belong to a class.", [] { objectUnderConstruction(); });
    expectError<vq::ArrayException>(keys::key_ParseError().getName(),
        "The running code does not belong to a class.",
        [] { testsupport::inMethodOfFile("f", "/code/Nowhere.m", [] { objectUnderConstruction(); }); });

    // Begins the definition and leaves it unfinished, so the class is known by name but cannot yet
    // give objects.
    teskMAPI_NewClass("/code/Unfinished.m", false);
    expectError<COSMsgException>(keys::key_RecursiveDefinition().getName(),
        "The definition of class 'Unfinished' refers to itself.",
        [] { testsupport::inMethodOfFile("f", "/code/Unfinished.m", [] { objectUnderConstruction(); }); });
    // A refused ask must not leave a construction record current.
    EXPECT_EQ(ConstructorInstanceData::current(), nullptr);
}

} // namespace
} // namespace tesk
