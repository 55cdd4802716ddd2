// Methods of a class defined in a class folder: their functions are found lazily, looked up
// again only when something they depend on moved, and called with the inputs' arrays.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <dispatcher/LanguageFunction.h>
#include <dispatcher/LookupCounts.h>
#include <dispatcher/Mdispatcher.h>
#include <rulo/rusim.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <ut/utCpuCycleCounter.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/FunDirCollector.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/MFunctionInfo.h"
#include "classfiles/MMethodInfo.h"
#include "classfiles/getMethodFromNameAndContext.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/support/ExpectError.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

using testsupport::expectError;

// m, quiet and the static s have bodies here, ext and gone are bare signatures, and h is a plain
// function after the class. SetUp writes a file for ext into the class folder but none for gone,
// so a call of gone finds nothing to run.
constexpr const char* kClassC = R"(classdef C
    methods
        function r = m(a)
        end
        function r = quiet
        end
        r = ext(a)
        gone(a)
    end
    methods (Static)
        function s
        end
    end
end
function h
end
)";

using testsupport::number;

// The registered bodies report through the fixture's fields, so a test can tell whether a body
// ran, with how many inputs, and what came back. gtest builds a new fixture for each test, so the
// counters start over.
class ClassFileMethodTest : public testsupport::ClassFileTest {
protected:
    ClassFileMethodTest()
        : ClassFileTest("methods")
    {
    }
    // Files and bodies are in place before root joins the path, because asking for class C reads
    // C.m from there. A function inside C.m finds its body under "C/" and its name, while ext,
    // having a file of its own, finds it under the file's full path.
    void SetUp() override
    {
        ClassFileTest::SetUp();
        classFile = write("@C/C.m", kClassC);
        extFile = write("@C/ext.m", "function r = ext(a)\nend\n");
        // Adding 1 shows that the body saw the caller's array: an input of 4 must come back as 5.
        // Without inputs the result is 0.
        simclassfile::registerBody("C/m", [this](int, vqArray_tag** outs, int nin, vqArray_tag** ins) {
            ++calls;
            inputsSeen = nin;
            outs[0] = number(nin > 0 ? vqGetScalar(ins[0]) + 1 : 0);
        });
        simclassfile::registerBody("C/quiet", [this](int, vqArray_tag** outs, int, vqArray_tag**) {
            ++calls;
            // With Quiet::AssignsNothing neither branch runs, and outs[0] stays as the caller left
            // it.
            if (quiet == Quiet::Assigns)
                outs[0] = number(7);
            if (quiet == Quiet::PassesOnUnassigned) {
                // What a call of a function that assigned nothing hands on.
                mdsim::LanguageFunction silent(MfunctionFacts { "silent", kFileFunctionType, {}, true, {} },
                    [](int, vqArray_tag**, int, vqArray_tag**) {});
                // One output is asked of a function that assigns none, so outs[0] has passed
                // through an inner call and is still unassigned.
                vqInvokeFunctionHandle(mdsim::createFunctionHandle(silent), 1, outs, 0, nullptr);
            }
        });
        simclassfile::registerBody(extFile.string(), [this](int, vqArray_tag** outs, int, vqArray_tag**) {
            ++calls;
            outs[0] = vqCreateString("ext");
        });
        rusim::addpath(root);
        ASSERT_TRUE(omIsTESKClass("C", true));
        cls = COSClassI::igetClass(COSNameID("C"), false);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use cls
        // without checking it.
        ASSERT_NE(cls, nullptr);
        omInitClass(cls, true);
    }
    void TearDown() override
    {
        COSClassI::removeClass(COSNameID("C"));
        ClassFileTest::TearDown();
    }
    // Walks the class's methods and compares names as text. An unknown name fails the test and
    // gives null; the cast gives null too for a method that is no MMethodInfo.
    MMethodInfo* method(const char* name) const
    {
        for (COSIterator methods = cls->getMethods(); methods.hasMoreElements();) {
            COSMethodInfo* info = cosiToMethod(methods.nextElement());
            if (std::string(info->getName()) == name)
                return dynamic_cast<MMethodInfo*>(info);
        }
        ADD_FAILURE() << "no method " << name;
        return nullptr;
    }
    /// Calls the method with one double input; the output count as the call left it. The output
    /// is a temporary of the call: only whether there was one and its value last.
    int call(const char* name, int outputCount = 1, double input = 1)
    {
        // The scope has to stay open until the output's value and text are copied out below, since
        // the output is gone when it closes.
        vq::TemporaryScope temporaries;
        COSValue in(number(input));
        COSValue out[1];
        // outputCount goes in as the number asked for and comes back as the number given, so the
        // lines below must test it after the call.
        method(name)->invoke(nullptr, outputCount, out, 1, &in);
        // A count of 1 does not promise an array: when the body assigned nothing, out[0] holds a
        // null pointer, and the value and text fall back to -1 and "".
        lastOutput = outputCount > 0 ? pointerValue<vqArray_tag*>(out[0]) : nullptr;
        lastOutputValue = lastOutput && lastOutput->isNumeric() ? vqGetScalar(lastOutput) : -1;
        lastOutputText
            = lastOutput && lastOutput->classID() == vqCharClass ? vqArrayToStdString(lastOutput) : "";
        return outputCount;
    }
    // Dereferences the lookup's result, so cls must be a class built from a class file and must
    // not have been removed.
    MDefinedClassInfo& record() const { return *omGetMDefinedClassInfo(cls); }

    fs::path classFile;
    fs::path extFile;
    COSClassI* cls = nullptr;
    // Counts the runs of all three registered bodies together.
    int calls = 0;
    // -1 means that no body has noted its inputs yet, which differs from a call with 0 inputs. The
    // body of m is what sets it.
    int inputsSeen = -1;
    enum class Quiet { AssignsNothing, Assigns, PassesOnUnassigned } quiet = Quiet::AssignsNothing;
    // Compare this with null and nothing more: the array it pointed to does not outlive call().
    vqArray_tag* lastOutput = nullptr;
    double lastOutputValue = -1;
    std::string lastOutputText;
};

// Six calls cost three lookups: one for the first pair, one after the path moved and one after the
// reset. The counter is global, so the test compares differences from its starting value.
TEST_F(ClassFileMethodTest, ALocalMethodLooksItsFunctionUpOnceUntilThePathOrTheClassFileMoves)
{
    const std::uint64_t before = mdsim::localFunctionLookups();
    EXPECT_EQ(call("m", 1, 4), 1);
    EXPECT_EQ(lastOutputValue, 5) << "the body got the input's array";
    EXPECT_EQ(inputsSeen, 1);
    call("m");
    EXPECT_EQ(mdsim::localFunctionLookups() - before, 1u);

    // Nothing is written into this folder. The change of the path alone makes the found function
    // stale, though C.m is where it was.
    const testsupport::ScratchFolder other("methods-other");
    rusim::addpath(other.path());
    call("m");
    call("m");
    EXPECT_EQ(mdsim::localFunctionLookups() - before, 2u) << "once after the path moved";

    // The path stays as it is here, so this shows the second trigger on its own.
    record().getLookupEnv().resetClassDefFcn();
    call("m");
    call("m");
    EXPECT_EQ(mdsim::localFunctionLookups() - before, 3u) << "once after the class file's function was reset";
    EXPECT_EQ(calls, 6);
    // The folder leaves the path before its ScratchFolder is destroyed at the end of the test.
    rusim::rmpath(other.path());
}

// The five calls need three file lookups: one for the first pair, one after the unload, and one
// after the class file's function is reset. Between those events the found function is reused.
TEST_F(ClassFileMethodTest, AFileOfTheClassFolderIsLookedUpAgainAfterItIsUnloaded)
{
    const std::uint64_t before = mdsim::functionFileLookups();
    call("ext");
    call("ext");
    EXPECT_EQ(mdsim::functionFileLookups() - before, 1u);
    MMethodInfo* ext = method("ext");
    Mlm_DOVRIK_fn* module = ext->getLoadModule();
    ASSERT_NE(module, nullptr);
    EXPECT_STREQ(module->get_file_path(), extFile.c_str());
    EXPECT_TRUE(module->has_client(ext));
    // ext.m is an ordinary function file, yet its function must carry the type index of C.
    EXPECT_EQ(ext->getFunction()->get_typeidx(), objectSystem.getTypeIdx("C")) << "runs as a method of C";

    // Unloading tells the registered clients, and ext answers by dropping its function and its
    // registration. The module object itself lives on, which is why it can be asked again below.
    module->unload();
    EXPECT_EQ(ext->getFunction(), nullptr);
    EXPECT_FALSE(module->has_client(ext)) << "listens to no module until resolved again";
    call("ext");
    call("ext");
    EXPECT_EQ(mdsim::functionFileLookups() - before, 2u);
    EXPECT_TRUE(module->has_client(ext));

    // A reset of the class file's function also makes methods in separate files look again, even
    // though ext.m did not change.
    record().getLookupEnv().resetClassDefFcn();
    call("ext");
    EXPECT_EQ(mdsim::functionFileLookups() - before, 3u);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(lastOutputText, "ext");
}

// Asked for 0 outputs, the call still offers the body a place for one and reports 1 if it was
// filled. Asked for 1, the count stays 1 even when nothing was assigned, and the missing output
// shows as a null array.
TEST_F(ClassFileMethodTest, WithNoOutputAskedForOneComesBackOnlyWhenTheBodyAssignedIt)
{
    struct Row {
        Quiet body;
        int asked;
        int given;
    };
    const Row rows[] = {
        { Quiet::AssignsNothing, 0, 0 },
        { Quiet::Assigns, 0, 1 },
        { Quiet::PassesOnUnassigned, 0, 0 },
        { Quiet::AssignsNothing, 1, 1 },
        { Quiet::Assigns, 1, 1 },
        { Quiet::PassesOnUnassigned, 1, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "body " << static_cast<int>(row.body) << ", asked " << row.asked);
        quiet = row.body;
        EXPECT_EQ(call("quiet", row.asked), row.given);
        // Holds for both counts: the row {Assigns, 0, 1} ends with an array although none was
        // asked for, and {AssignsNothing, 1, 1} ends without one.
        EXPECT_EQ(lastOutput != nullptr, row.body == Quiet::Assigns) << "an unassigned output is none";
    }
}

// The first call runs with the switch off and must leave the bin at 0; the second runs with it on
// and must bring it to exactly 1.
TEST_F(ClassFileMethodTest, ACallIsChargedToItsProfilingBinOnlyWhileProfiling)
{
    utCpuCycleCounter::reset();
    call("m");
    EXPECT_EQ(utCpuCycleCounter::entries(18), 0u);
    Mdispatcher::md_counter = true;
    call("m");
    // The switch is static and would otherwise stay on for the tests that follow.
    Mdispatcher::md_counter = false;
    EXPECT_EQ(utCpuCycleCounter::entries(18), 1u);
    EXPECT_EQ(utCpuCycleCounter::currentBin(), 0) << "the bin the call left is current again";
}

// Covers two ways to have no function: gone never had a file, and the file of ext is deleted after
// the class was built. Both raise before any body runs, so calls stays 0.
TEST_F(ClassFileMethodTest, AMethodWhoseFunctionIsGoneIsUndefined)
{
    expectError<MethodUndefinedException>(
        "DOVRIK:class:undefinedMethod", "Undefined method 'gone' for class 'C'.", [&] { call("gone"); });
    fs::remove(extFile);
    // Taking root off the path and putting it back makes the path take in the folder again after
    // the deletion.
    rusim::rmpath(root);
    rusim::addpath(root);
    expectError<MethodUndefinedException>(
        "DOVRIK:class:undefinedMethod", "Undefined method 'ext' for class 'C'.", [&] { call("ext"); });
    EXPECT_EQ(calls, 0);
}

TEST_F(ClassFileMethodTest, TheFullPathIsTheFunctionsFileElseTheClassFiles)
{
    EXPECT_STREQ(method("m")->getFullPath(), classFile.c_str());
    EXPECT_STREQ(method("ext")->getFullPath(), extFile.c_str());
    EXPECT_STREQ(method("gone")->getFullPath(), classFile.c_str()) << "no file of its own";
    // This object lives on the stack and is not added to C, so it can be asked for its path and
    // called without changing the class.
    MFunctionInfo classFunction(COSString("f"), "f", &record());
    EXPECT_STREQ(classFunction.getFullPath(), "Not on DOVRIK path");
    // No other class folder of C holds f.
    int outputCount = 0;
    expectError<MethodUndefinedException>("DOVRIK:class:undefinedMethod",
        "Undefined method 'f' for class 'C'.",
        [&] { classFunction.invoke(nullptr, outputCount, nullptr, 0, nullptr); });
}

// Two path entries hold a folder for C, and the collector must keep the one without C.m. Both
// inspections return false, so the return value says nothing about whether a folder was kept;
// getFolders() does.
TEST_F(ClassFileMethodTest, TheFolderCollectorLeavesOutTheFolderOfTheClassFile)
{
    const testsupport::ScratchFolder other("methods-other");
    other.write("@C/f.m", "function f\nend\n");
    rusim::addpath(other.path());
    const auto classFolderIn = [](const fs::path& entry) {
        return ruGetMethodDirs(ruFindDir(ruGetEnvironmentPath(), entry.c_str()), ruDir());
    };
    const ruDir own = classFolderIn(root);
    const ruDir second = classFolderIn(other.path());
    // Makes sure the second folder was found, as otherwise the final comparison would be made with
    // an empty directory handle.
    ASSERT_NE(ruGetDirType(second), kRuNoDir);
    FunDirCollector collector(record().getLookupEnv());
    EXPECT_FALSE(collector.inspectDirectory(own));
    EXPECT_FALSE(collector.inspectDirectory(second)) << "never stops the walk";
    EXPECT_EQ(collector.getFolders(), std::vector<ruDir> { second });
    rusim::rmpath(other.path());
}

// The last argument chooses where a plain name is sought: false means the local functions of C.m,
// true the files of the class folder. So ext is found just with true, and m with true gives null
// although C.m defines it.
TEST_F(ClassFileMethodTest, NamesResolveInTheClassFileOrItsFolder)
{
    Mlm_DOVRIK_fn* classModule = record().getLookupEnv().getLoadModule();
    ASSERT_NE(classModule, nullptr);
    const Mdispatcher& d = scope.dispatcher();
    const auto local = [&](const char* name) {
        return classModule->find_local_function(const_cast<Mdispatcher&>(d).set_hfuncname_to_funcidx(name));
    };
    EXPECT_EQ(getMethodFromNameAndContext(cls, "h", false), local("h"));
    EXPECT_TRUE(classModule->get_search_option()) << "restored after the lookup";
    EXPECT_EQ(getMethodFromNameAndContext(cls, "ext", false), nullptr) << "a file is no local function";
    EXPECT_EQ(getMethodFromNameAndContext(cls, "nothing", false), nullptr);
    EXPECT_EQ(getMethodFromNameAndContext(cls, nullptr, false), nullptr);
    Mfh_DOVRIK_fn* ext = getMethodFromNameAndContext(cls, "ext", true);
    ASSERT_NE(ext, nullptr);
    EXPECT_STREQ(ext->get_lm()->get_file_path(), extFile.c_str());
    EXPECT_EQ(getMethodFromNameAndContext(cls, "C.ext", true), ext) << "the part after the last dot";
    EXPECT_EQ(getMethodFromNameAndContext(cls, "m", true), nullptr) << "no file m.m";
    EXPECT_EQ(getMethodFromNameAndContext(cls, "private/h", true), local("h"))
        << "the class file's scope comes first";
    // Both names have nothing left once the prefix is taken off, and that raises an error, unlike
    // the null pointer, which simply gives null.
    for (const auto& [name, external] : { std::pair { "", false }, std::pair { "private/", true } }) {
        SCOPED_TRACE(name);
        expectError<fl::except::IUserException>(kMdErrInvalidName, "A function name must not be empty.",
            [&] { getMethodFromNameAndContext(cls, name, external); });
    }
    EXPECT_EQ(
        getMethodFromNameAndContext(COSClassI::igetClass(COSNameID("handle"), false), "h", false), nullptr)
        << "not a class file's class";
}

TEST_F(ClassFileMethodTest, OnlyAMethodWithoutABodyInTheClassFileMayBeAbstract)
{
    expectError<fl::except::IUserException>("DOVRIK:class:abstractWithBody",
        "In class 'C', the method 'm' has a body and cannot be abstract.",
        [&] { method("m")->setAbstract(true); });
    EXPECT_FALSE(method("m")->isAbstract());
    // Clearing the attribute on a method with a body is allowed; setting it is what raises.
    method("m")->setAbstract(false);
    method("ext")->setAbstract(true);
    EXPECT_TRUE(method("ext")->isAbstract());

    const testsupport::ScratchFolder folder("methods-abstract");
    folder.write(
        "Bad.m", "classdef Bad\n    methods (Abstract)\n        function f\n        end\n    end\nend\n");
    rusim::addpath(folder.path());
    ASSERT_TRUE(omIsTESKClass("Bad", true));
    // The class file is accepted first, and the error comes when the class is initialized. There
    // the message about the method is wrapped in one that names the attribute and the class.
    expectError<BadAttributeValueMsgException>("DOVRIK:class:BadAttributeValue",
        "Invalid value for attribute 'Abstract' of 'Bad':\n"
        "In class 'Bad', the method 'f' has a body and cannot be abstract.",
        [&] { omInitClass(COSClassI::igetClass(COSNameID("Bad"), false), true); });
    // TearDown removes just C, so Bad has to be removed here.
    COSClassI::removeClass(COSNameID("Bad"));
    rusim::rmpath(folder.path());
}

// s is the one static method of C, so removing the class must report exactly one cleared entry.
// TearDown then removes C a second time, which removeClass has to accept.
TEST_F(ClassFileMethodTest, AStaticMethodGoingAwayDropsTheDispatchersCachedEntry)
{
    // Drops what building the class recorded, leaving the calls made by the removal.
    objectSystem.clearCalls();
    COSClassI::removeClass(COSNameID("C"));
    EXPECT_EQ(objectSystem.callsOf("clearStatic"), std::vector<std::string> { "clearStatic(C.s)" });
}

/// Resolves to nothing; of a class only when given a class name.
class UnboundMethod : public MScopedMethodInfo {
public:
    // The name is kept as a bare pointer, so it must outlive the object; the tests pass literals
    // or null.
    explicit UnboundMethod(const char* className)
        : MScopedMethodInfo(COSString("u"), "u", nullptr)
        , className_(className)
    {
    }
    // Does nothing, so the method stays without a function and invoke takes its path for a missing
    // one.
    void init() override { }
    const char* getClassName() const override { return className_; }

private:
    const char* className_;
};

// The class name decides the outcome: with null the call returns quietly with 0 outputs, and with
// "K" the same call raises and names K in its message.
TEST(UnboundMethodTest, WithoutAFunctionOnlyAMethodOfAClassRaises)
{
    int outputCount = 0;
    COSValue out[1];
    UnboundMethod(nullptr).invoke(nullptr, outputCount, out, 0, nullptr);
    EXPECT_EQ(outputCount, 0) << "nothing called, nothing given back";
    expectError<MethodUndefinedException>("DOVRIK:class:undefinedMethod",
        "Undefined method 'u' for class 'K'.",
        [&] { UnboundMethod("K").invoke(nullptr, outputCount, out, 0, nullptr); });
}

} // namespace
} // namespace tesk
