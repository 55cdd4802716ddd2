// Meta-class references ("?Name") in a class file's attribute texts: evaluated by the
// environment, they reach the meta-class handler that leaves the named class unbuilt.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <dispatcher/Mdispatcher.h>
#include <rulo/rusim.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskHostHooks.h>
#include <tesk/teskMAPI.h>
#include <vq/vq.h>

#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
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
    }
    void TearDown() override
    {
        COSClassI::removeClass(COSNameID("Referring"));
        COSClassI::removeClass(COSNameID("B"));
        mdsim::setObjectSystem(nullptr);
        rusim::reset();
        if (!folder.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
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

    /// A scratch folder on the path holding the class file B.m, whose loads are counted.
    std::string putClassFileBOnThePath()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "refs-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            return {};
        folder = pattern;
        const std::string path = (folder / "B.m").string();
        std::ofstream(path) << "classdef B\nend\n";
        rusim::addpath(folder);
        return path;
    }

    vq::TemporaryScope temporaries;
    mdsim::DispatcherScope scope;
    sim::RecordingObjectSystem objectSystem;
    simclassfile::ClassFileEnvironment environment { scope.dispatcher() };
    classtest::ClassRecord record;
    std::filesystem::path folder;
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

TEST_F(MetaClassReferenceTest, AReferenceToAClassFileOnThePathReadsItWithoutBuildingTheClass)
{
    const std::string path = putClassFileBOnThePath();
    ASSERT_FALSE(path.empty());
    int loads = 0;
    mdsim::setLoadBody(scope.dispatcher(), path.c_str(), [&] {
        ++loads;
        teskMAPI_DoneWithClassDef(teskMAPI_NewClass(path.c_str(), false), true);
    });
    const vqArray_tag* value = classAttributeValue("AllowedSubclasses", "?B");
    EXPECT_EQ(loads, 1);
    COSClassI* b = COSClassI::igetClass(COSNameID("B"), false);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(omGetMDefinedClassInfo(b), nullptr);
    EXPECT_FALSE(b->isInitialized());
    ASSERT_TRUE(teskIsTESK(value));
    ASSERT_TRUE(vqIsScalar(value));
    EXPECT_EQ(omGetArrayElement(value, 0), b->getMetaObject());
}

} // namespace
} // namespace tesk
