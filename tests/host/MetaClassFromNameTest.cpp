// The meta.class object of a class asked for by name: a loaded class is built first; any other
// name gives an empty meta.class array.
#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskGetMetaClassFromName.h>
#include <vq/vq.h>

#include "foundation/SchemaClassIDs.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/support/ExpectError.h"

namespace tesk {
namespace {

class MetaClassFromNameTest : public classtest::ClassTestBase {
protected:
    vq::TemporaryScope temporaries;
    classtest::ClassRecord record;
};

TEST_F(MetaClassFromNameTest, ALoadedClassIsBuiltAndGivenAsItsMetaObject)
{
    COSClassI* cls = addGlobal(new classtest::TestClassInfo("Named", &record));
    EXPECT_EQ(record.initializeCalls, 0);
    vqArray_tag* array = teskGetMetaClassFromName("Named");
    EXPECT_EQ(record.initializeCalls, 1);
    ASSERT_TRUE(teskIsTESK(array));
    ASSERT_TRUE(vqIsScalar(array));
    EXPECT_EQ(omGetArrayElement(array, 0), cls->getMetaObject());
    EXPECT_TRUE(vqIsA(array, "meta.class"));
}

TEST_F(MetaClassFromNameTest, AnyOtherNameGivesAnEmptyMetaClassArray)
{
    mdsim::DispatcherScope dispatcher;
    sim::RecordingObjectSystem os;
    mdsim::setObjectSystem(&os);
    for (const char* name : { "NoSuchClass", "no.such.Class", "", static_cast<const char*>(nullptr) }) {
        SCOPED_TRACE(name ? name : "<null>");
        vqArray_tag* array = teskGetMetaClassFromName(name);
        ASSERT_TRUE(teskIsTESK(array));
        EXPECT_EQ(vqGetM(array), 0u);
        EXPECT_EQ(vqGetN(array), 0u);
        EXPECT_TRUE(vqIsA(array, "meta.class"));
    }
}

TEST_F(MetaClassFromNameTest, AClassThatFailsToBuildPassesItsErrorOn)
{
    auto* info = new classtest::TestClassInfo("Broken", &record);
    info->failure = [] { throwError<InvalidTypeMsgException>("Broken"); };
    addGlobal(info);
    testsupport::expectError<InvalidTypeMsgException>("DOVRIK:class:InvalidType",
        "'Broken' is not a valid type.", [] { teskGetMetaClassFromName("Broken"); });
}

} // namespace
} // namespace tesk
