// The methods a class folder gives the class of its class file: the function files beside the
// class file and in its private folder, each name once, the class file's own declarations first.
#include <filesystem>
#include <string>
#include <vector>

#include <tesk/COSMethodSignature.h>
#include <tesk/omCallMethod.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskConstructionHandlers.h>

#include "classes/omClassFileServices.h"
#include "classfiles/MConstructorMI.h"
#include "classfiles/MDestructorMI.h"
#include "classfiles/MMethodInfo.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/support/AllocationSweep.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

constexpr const char* kFunctionFile = "function varargout = f(varargin)\nend\n";

class ClassFolderMethodsTest : public testsupport::ScratchClassFileTest {
protected:
    /// Writes the class folder's files, and reads the path entry again to see the folder; the
    /// class goes at the test's end.
    void writeFolder(
        const std::string& name, const std::string& classText, const std::vector<std::string>& files)
    {
        write(("@" + name + "/" + name + ".m").c_str(), classText);
        for (const std::string& file : files)
            write(("@" + name + "/" + file).c_str(), kFunctionFile);
        classes.push_back(name);
        rusim::rmpath(root);
        rusim::addpath(root);
    }
    static std::string functionName(COSMethodInfo* method)
    {
        auto* scoped = dynamic_cast<MScopedMethodInfo*>(method);
        return scoped ? scoped->getFunctionName().getText() : "<not a class-file method>";
    }
};

TEST_F(ClassFolderMethodsTest, FunctionFilesOfTheFolderAndItsPrivateFolderBecomeMethodsOnce)
{
    writeFolder("C", "classdef C\n    methods\n        function r = m(a)\n        end\n    end\nend\n",
        { "area.m", "m.m", "foo.m", "foo.p", "x.y.m", "notes.txt", "private/scale.m", "private/area.m" });
    COSClassI* cls = load("C");
    ASSERT_NE(cls, nullptr);

    for (const char* name : { "area", "m", "foo", "scale", "x", "C" })
        EXPECT_EQ(methodsNamed(cls, name).size(), 1u) << name;
    EXPECT_TRUE(methodsNamed(cls, "notes").empty());
    EXPECT_TRUE(methodsNamed(cls, "private/area").empty());

    COSMethodInfo* const area = methodsNamed(cls, "area").front();
    EXPECT_EQ(functionName(area), "area") << "the class folder's, not the private one";
    EXPECT_TRUE(omIsMethodExternal(area));
    EXPECT_EQ(area->getMemberAccess(), kPublicAccess);
    const COSMethodSignature* signature = area->getMethodSignature();
    ASSERT_NE(signature, nullptr);
    EXPECT_EQ(signature->getNumberOfInputs(), 1);
    EXPECT_EQ(signature->getNumberOfOutputs(), 1);
    EXPECT_EQ(signature->getInputType(0), COSNameID("any"));
    EXPECT_EQ(signature->getOutputType(0), COSNameID("any"));
    EXPECT_TRUE(signature->isVariableInputs());
    EXPECT_TRUE(signature->isVariableOutputs());
    EXPECT_FALSE(omIsMethodExternal(methodsNamed(cls, "m").front())) << "the class file's own m";

    auto* scale = dynamic_cast<MMethodInfo*>(methodsNamed(cls, "scale").front());
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(functionName(scale), "private/scale");
    EXPECT_EQ(scale->getMemberAccess(), kPrivateAccess);
    ASSERT_NE(scale->getFunction(), nullptr) << "resolved while the class was built";
    EXPECT_EQ(fs::path(scale->getFullPath()), root / "@C" / "private" / "scale.m");

    auto* constructor = dynamic_cast<MConstructorMI*>(methodsNamed(cls, "C").front());
    ASSERT_NE(constructor, nullptr) << "the class file itself is the constructor";
    EXPECT_EQ(functionName(constructor), "C");
    EXPECT_TRUE(omIsMethodExternal(constructor));
    simclassfile::registerBody((root / "@C" / "C.m").string(), [](int, vqArray_tag**, int, vqArray_tag**) {
        // As the environment's implicit constructor does: ask for the object, assign nothing.
        vqArray_tag* object = nullptr;
        teskInstance(1, &object, 0, nullptr);
        vqDestroyArray(object);
    });
    vq::TemporaryScope temporaries;
    vqArray_tag* made = omConstructObjectWithClient(COSNameID("C"), 0, nullptr, COSGetPublicClient());
    ASSERT_TRUE(teskIsTESK(made));
    ASSERT_EQ(vqGetNumberOfElements(made), 1u);
    EXPECT_EQ(omGetArrayElement(made, 0)->getClass()->getClassID(), COSNameID("C"));
    vqDestroyArray(made);
}

TEST_F(ClassFolderMethodsTest, ADeclaredConstructorKeepsTheClassFileFromBeingASecondOne)
{
    writeFolder("D", "classdef D\n    methods\n        function obj = D\n        end\n    end\nend\n", {});
    COSClassI* cls = load("D");
    ASSERT_NE(cls, nullptr);
    const std::vector<COSMethodInfo*> constructors = methodsNamed(cls, "D");
    ASSERT_EQ(constructors.size(), 1u);
    EXPECT_FALSE(omIsMethodExternal(constructors.front()));
}

TEST_F(ClassFolderMethodsTest, DeleteIsTheDestructorOfAHandleClassOnly)
{
    struct Case {
        const char* name;
        const char* classText;
        bool destructor;
    };
    for (const Case& row :
        { Case { "H", "classdef H < handle\nend\n", true }, Case { "V", "classdef V\nend\n", false } }) {
        SCOPED_TRACE(row.name);
        writeFolder(row.name, row.classText, { "delete.m" });
        COSClassI* cls = load(row.name);
        ASSERT_NE(cls, nullptr);
        const std::vector<COSMethodInfo*> deletes = methodsNamed(cls, "delete");
        ASSERT_EQ(deletes.size(), 1u);
        EXPECT_EQ(omIsDestructorMethod(deletes.front()), row.destructor);
        EXPECT_EQ(dynamic_cast<MDestructorMI*>(deletes.front()) != nullptr, row.destructor);
        EXPECT_EQ(functionName(deletes.front()), "delete");
    }
}

TEST_F(ClassFolderMethodsTest, AClassFileWhoseFolderIsGoneGetsNoFolderMethods)
{
    writeFolder("G", "classdef G\nend\n", { "extra.m" });
    ASSERT_TRUE(omIsTESKClass("G", true)) << "the file is read while its folder is on the path";
    rusim::rmpath(root);
    COSClassI* cls = COSClassI::igetClass(COSNameID("G"), false);
    ASSERT_NE(cls, nullptr);
    omInitClass(cls, true);
    EXPECT_TRUE(methodsNamed(cls, "extra").empty());
    EXPECT_TRUE(methodsNamed(cls, "G").empty());
}

TEST_F(ClassFolderMethodsTest, EveryFailedAllocationOfTheFolderScansRaisesOutOfMemoryAndRemovesTheClass)
{
    writeFolder("S", "classdef (SupportClassFunctions = true) S\nend\n", { "area.m", "private/scale.m" });
    write("p2/@S/extra.m", kFunctionFile);
    rusim::addpath(root / "p2");
    testsupport::sweepAllocationFailures(
        { "class-folder scans", [&] { ASSERT_TRUE(omIsTESKClass("S", true)); },
            [&] { COSClassI::igetClass(COSNameID("S"), false)->checkClass(true); },
            [&](bool raised) -> std::string {
                COSClassI* cls = COSClassI::igetClass(COSNameID("S"), false);
                if (raised)
                    return cls ? "the failed build left the class" : "";
                for (const char* name : { "S", "area", "scale", "extra" })
                    if (!cls || methodsNamed(cls, name).size() != 1)
                        return std::string("no method ") + name;
                return "";
            } });
}

} // namespace
} // namespace tesk
