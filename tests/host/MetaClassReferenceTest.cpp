// Meta-class references ("?Name") in a class file's attribute texts: evaluated by the
// environment, they reach the meta-class handler that leaves the named class unbuilt.
#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskHostHooks.h>
#include <tesk/teskMAPI.h>
#include <vq/vq.h>

#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "host/teskMetaClassHandlers.h"
#include "sim/ClassFileEnvironment.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"

namespace tesk {
namespace {

class MetaClassReferenceTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        mdsim::setObjectSystem(&objectSystem);
        simclassfile::registerBody(
            "tesk_meta_class_without_init_", [](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
                teskMetaClassWithoutInit(nlhs, plhs, nrhs, const_cast<const vqArray_tag**>(prhs));
            });
    }
    void TearDown() override
    {
        COSClassI::removeClass(COSNameID("Referring"));
        mdsim::setObjectSystem(nullptr);
        ClassTestBase::TearDown();
    }

    /// The value the class attribute of the recorded class "Referring" was given by the text.
    const vqArray_tag* classAttributeValue(const char* attribute, const char* text)
    {
        const COSNameID cls = teskMAPI_NewClass("/refs/Referring.m", false);
        teskMAPI_NewClassAttribute(cls, attribute, text);
        const MDefinedClassInfo* defined = omGetMDefinedClassInfo(COSClassI::igetClass(cls, false));
        if (!defined || defined->getClassAttributes().empty())
            return nullptr;
        const AVPairList& attributes = defined->getClassAttributes();
        return attributes[attributes.size() - 1].getValue();
    }

    vq::TemporaryScope temporaries;
    mdsim::DispatcherScope scope;
    sim::RecordingObjectSystem objectSystem;
    simclassfile::ClassFileEnvironment environment { scope.dispatcher() };
    classtest::ClassRecord record;
};

TEST_F(MetaClassReferenceTest, AReferenceGivesTheNamedClassesMetaObjectWithoutBuildingIt)
{
    COSClassI* named = addGlobal(new classtest::TestClassInfo("Referred", &record));
    const vqArray_tag* value = classAttributeValue("AllowedSubclasses", "?Referred");
    ASSERT_TRUE(teskIsTESK(value));
    ASSERT_TRUE(vqIsScalar(value));
    EXPECT_EQ(omGetArrayElement(value, 0), named->getMetaObject());
    EXPECT_EQ(record.initializeCalls, 0);
    EXPECT_FALSE(named->isInitialized());
}

} // namespace
} // namespace tesk
