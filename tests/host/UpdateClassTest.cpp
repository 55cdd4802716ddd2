// Bringing the class of a class array or static method array up to date, and the class test on
// a class whose file changed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/OpaqueMethodMetaData.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "tests/classfiles/ScratchClassFileTest.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

constexpr const char* kClassC = "classdef C\n    properties\n        p\n    end\n    methods (Static)\n      "
                                "  function s\n        end\n    end\nend\n";
constexpr const char* kClassCWithQ = "classdef C\n    properties\n        p\n        q\n    end\nend\n";

class UpdateClassTest : public testsupport::ScratchClassFileTest {
protected:
    /// Builds C, unloads its module while an object keeps it (so that it is marked), and
    /// edits its file.
    COSInterfacePtr markedAndEdited()
    {
        writeClass("C", kClassC);
        COSClassI* const c = load("C");
        if (!c)
            return nullptr;
        COSInterfacePtr object = c->createInstance();
        omGetMDefinedClassInfo(c)->getLookupEnv().getLoadModule()->unload();
        write("C.m", kClassCWithQ);
        fs::last_write_time(root / "C.m", fs::last_write_time(root / "C.m") + std::chrono::seconds(1));
        return object;
    }
    static bool hasProperty(const char* name)
    {
        COSClassI* cls = COSClassI::igetClass(COSNameID("C"), false);
        if (cls)
            omInitClass(cls, true);
        return cls && cls->getProperty(COSNameID(name)) != nullptr;
    }
};

TEST_F(UpdateClassTest, AClassArrayAnswersWhetherItsClassWasReplacedOrIsGone)
{
    vq::TemporaryScope temporaries;
    COSInterfacePtr object = markedAndEdited();
    ASSERT_NE(object, nullptr);
    vqArray_tag* const classArray = omCreateClassArray("C");
    ASSERT_NE(classArray, nullptr);
    EXPECT_FALSE(omUpdateClass(classArray)) << "kept for its object";
    EXPECT_FALSE(hasProperty("q"));
    object = nullptr;
    EXPECT_TRUE(omUpdateClass(classArray));
    EXPECT_TRUE(hasProperty("q"));
    EXPECT_FALSE(omUpdateClass(classArray)) << "up to date";
    COSClassI::removeClass(COSNameID("C"));
    EXPECT_TRUE(omUpdateClass(classArray)) << "gone";
}

TEST_F(UpdateClassTest, AStaticMethodArrayAnswersForItsClassAndFalseWithoutOne)
{
    vq::TemporaryScope temporaries;
    COSInterfacePtr object = markedAndEdited();
    ASSERT_NE(object, nullptr);
    vqArray_tag* const methodArray
        = OpaqueMethodMetaData::getMethodMetaDataArray(COSNameID("C"), COSNameID("s"), true);
    ASSERT_NE(methodArray, nullptr);
    EXPECT_FALSE(omUpdateClassFromStaticMethodArray(methodArray));
    object = nullptr;
    EXPECT_TRUE(omUpdateClassFromStaticMethodArray(methodArray));
    EXPECT_TRUE(hasProperty("q"));
    COSClassI::removeClass(COSNameID("C"));
    EXPECT_FALSE(omUpdateClassFromStaticMethodArray(methodArray)) << "no class";
    EXPECT_FALSE(omUpdateClassFromStaticMethodArray(omCreateClassArray("handle"))) << "no method name";
    EXPECT_FALSE(omUpdateClassFromStaticMethodArray(vqCreateDoubleMatrix(1, 1, vqReal)));
    EXPECT_FALSE(omUpdateClassFromStaticMethodArray(nullptr));
}

TEST_F(UpdateClassTest, TheClassTestReadsTheNewFileOfAMarkedClassNothingKeeps)
{
    COSInterfacePtr object = markedAndEdited();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(omIsTESKClass("C", true));
    EXPECT_FALSE(hasProperty("q")) << "kept for its object";
    object = nullptr;
    EXPECT_TRUE(omIsTESKClass("C", false));
    EXPECT_TRUE(hasProperty("q"));
}

} // namespace
} // namespace tesk
