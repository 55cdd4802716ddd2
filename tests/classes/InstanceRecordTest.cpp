// The record of the object under construction: nesting, activation and sizing.
#include <gtest/gtest.h>

#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ConstructorInstance.h"
#include "objects/COSInterfaceI.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

using classtest::ClassRecord;
using classtest::TestClassInfo;

class InstanceRecordTest : public classtest::ClassTestBase { };

TEST_F(InstanceRecordTest, RecordsNestAndTakingTheObjectBackActivatesIt)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Recorded", &record));
    COSInterfacePtr outer = cls->getInstanceInterface();
    COSInterfacePtr inner = cls->getInstanceInterface();
    EXPECT_EQ(nullptr, ConstructorInstanceData::current());
    {
        ConstructorInstance outerRecord(outer);
        ConstructorInstanceData* outerData = ConstructorInstanceData::current();
        ASSERT_EQ(&outerRecord.getData(), outerData);
        EXPECT_TRUE(outerData->isSizeSet());
        EXPECT_EQ(cls->getClassID(), outerData->getClassID());
        {
            ConstructorInstance innerRecord(inner);
            EXPECT_EQ(outerData, innerRecord.getData().getPrevious());
            EXPECT_FALSE(inner->isConstructed());
            EXPECT_EQ(static_cast<COSInterface*>(inner), static_cast<COSInterface*>(innerRecord.getObject()));
            EXPECT_TRUE(inner->isConstructed());
        }
        EXPECT_EQ(outerData, ConstructorInstanceData::current());
        EXPECT_FALSE(outer->isConstructed());
    }
    EXPECT_EQ(nullptr, ConstructorInstanceData::current());
}

TEST_F(InstanceRecordTest, SizingFillsEveryElementOnce)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Sized", &record));
    struct Case {
        std::vector<std::size_t> dims;
        std::size_t elements;
    };
    for (const Case& c : { Case { {}, 1 }, Case { { 2, 3 }, 6 }, Case { { 4, 0 }, 0 } }) {
        SCOPED_TRACE(c.elements);
        ConstructorInstanceData data(cls->getClassID());
        data.setObjectArray(omCreateTESKEmpty(cls->getClassID()));
        data.makeCurrent();
        const int before = record.allocations;
        data.setCurrentSize(c.dims.size(), c.dims.data());
        std::size_t const again[] = { 5 };
        data.setCurrentSize(1, again);
        EXPECT_TRUE(data.isSizeSet());
        ASSERT_EQ(c.elements, vqGetNumberOfElements(data.getObjectArray()));
        EXPECT_EQ(static_cast<int>(c.elements), record.allocations - before);
        for (std::size_t i = 0; i < c.elements; ++i) {
            COSInterfacePtr element = omGetArrayElement(data.getObjectArray(), i);
            ASSERT_TRUE(element);
            EXPECT_TRUE(element->isAllocated());
            EXPECT_FALSE(element->isConstructed());
        }
        data.activate();
        if (c.elements > 0) {
            EXPECT_TRUE(omGetArrayElement(data.getObjectArray(), 0)->isConstructed());
        }
        data.restorePrevious();
    }
}

// The record of one object holds it as its array would, whether the constructor asks for the
// array, replaces it, or never looks.
TEST_F(InstanceRecordTest, RecordOfOneObjectHoldsItAsItsArrayWould)
{
    ClassRecord record;
    COSClassI* cls = addGlobal(new TestClassInfo("Pending", &record));
    enum class Step { none, ask, replace };
    for (Step step : { Step::none, Step::ask, Step::replace }) {
        SCOPED_TRACE(static_cast<int>(step));
        COSInterfacePtr object = cls->getInstanceInterface();
        COSInterfacePtr other = cls->getInstanceInterface();
        auto* instance = COSInterfaceI::from(object);
        const std::int32_t held = instance->getExternalCount();
        COSInterfacePtr taken;
        {
            ConstructorInstance underConstruction(object);
            EXPECT_EQ(held + 1, instance->getExternalCount());
            ConstructorInstanceData* data = ConstructorInstanceData::current();
            if (step == Step::ask) {
                vqArray_tag* array = data->getObjectArray();
                ASSERT_EQ(1u, vqGetNumberOfElements(array));
                EXPECT_EQ(object, omGetArrayElement(array, 0));
                EXPECT_EQ(array, data->getObjectArray());
                EXPECT_TRUE(vqsim::isRootedToArray(instance->getRootRecord(), array));
            } else if (step == Step::replace) {
                data->setObjectArray(omCreateCOSInterfaceScalar(other));
                EXPECT_EQ(other, omGetArrayElement(data->getObjectArray(), 0));
            }
            EXPECT_EQ(held + (step == Step::replace ? 0 : 1), instance->getExternalCount());
            taken = underConstruction.getObject();
        }
        EXPECT_EQ(step == Step::replace ? other : object, taken);
        EXPECT_TRUE(taken->isConstructed());
        EXPECT_EQ(step != Step::replace, object->isConstructed());
        EXPECT_EQ(held + (step == Step::replace ? 0 : 1), instance->getExternalCount());
    }
}

TEST_F(InstanceRecordTest, NoObjectIsRefusedBeforeARecordIsMade)
{
    testsupport::expectError<COSMsgException>(
        component_DOVRIK::catalog_class::key_mustReturnObject().getName(),
        "The constructor of class '' must return an object of its class.",
        [] { ConstructorInstance underConstruction(nullptr); });
    EXPECT_EQ(nullptr, ConstructorInstanceData::current());
}

} // namespace
} // namespace tesk
