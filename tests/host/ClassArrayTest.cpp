// Class arrays for names, where the class of an array is defined, and the class whose code runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <dispatcher/ExecutionStack.h>
#include <dispatcher/LanguageFunction.h>
#include <dispatcher/Mdispatcher.h>
#include <rulo/ruClassFile.h>
#include <rulo/rusim.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/OpaqueClassMetaData.h"
#include "classfiles/MDefinedClassInfo.h"
#include "host/getExecutingClassName.h"
#include "sim/RecordingObjectSystem.h"
#include "tests/classes/ClassTestSupport.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

/// The table the "TESK" kind was registered with.
const vqOpaqueInterface& table()
{
    // The probe is made just to learn the subclass under which the kind is registered, and it is
    // destroyed before the function returns. The reference handed back is to the registered table,
    // not to anything in the probe.
    vqArray_tag* probe = omCreateTESKEmpty(COSNameID());
    const vqOpaqueInterface* registered = vqOpaqueKindTable(vqGetSubclass(probe));
    vqDestroyArray(probe);
    return *registered;
}

/// A file is a class file when its first line begins with "classdef".
bool startsWithClassdef(const char* path)
{
    // A file that is missing or empty fails getline and so counts as no class file. rfind with
    // position 0 matches at the very start of the line, so an indented classdef gives false.
    std::ifstream file(path);
    std::string line;
    return std::getline(file, line) && line.rfind("classdef", 0) == 0;
}

/// A scratch folder on the path holding the class file A.m, the function file F.m and the
/// package class file +geo/Rect.m; a dispatcher and an object system for the test's life.
class ClassArrayTest : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        rusim::reset();
        ruSetIsClassFcn(startsWithClassdef);
        std::string pattern = (fs::temp_directory_path() / "classarray-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        write(folder / "A.m", "classdef A\nend\n");
        write(folder / "F.m", "function F\nend\n");
        write(folder / "+geo" / "Rect.m", "classdef Rect\nend\n");
        mdsim::setObjectSystem(&objectSystem);
        rusim::addpath(folder);
        vqsim::clearWarnings();
    }
    // The object system is a member and is destroyed after TearDown, so the simulator has to let
    // go of its address here. The hook goes first, so nothing below runs with a test's hook still
    // set.
    void TearDown() override
    {
        mdsim::setLoadModuleHook({});
        COSClassI::removeClass(COSNameID("A"));
        mdsim::setObjectSystem(nullptr);
        rusim::reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        vqsim::clearWarnings();
        ClassTestBase::TearDown();
    }
    static void write(const fs::path& file, const char* text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static vqArray_tag* classArrayOf(const char* name)
    {
        return omCreateOpaqueMetaDataArray(new OpaqueClassMetaData(COSNameID(name)));
    }
    static std::string constructorPath(const vqArray_tag* array, std::size_t size = 4096)
    {
        // The filler makes a missing terminator visible: a buffer that was not written holds no
        // zero, so find gives npos, the expectation fails and the whole filler comes back.
        std::string buffer(size, 'x');
        omGetClassConstructorFullPath(array, buffer.data(), size);
        const std::size_t end = buffer.find('\0');
        EXPECT_NE(end, std::string::npos) << "no terminator written";
        return buffer.substr(0, end);
    }

    // Members are destroyed in reverse order, so this scope, declared first, ends last, after the
    // dispatcher scope and the object system.
    vq::TemporaryScope temporaries;
    mdsim::DispatcherScope scope;
    sim::RecordingObjectSystem objectSystem;
    classtest::ClassRecord record;
    fs::path folder;
};

TEST_F(ClassArrayTest, BothSlotsGiveAClassArrayForAClassWithoutBuildingIt)
{
    addGlobal(new classtest::TestClassInfo("Arrayed", &record));
    for (auto slot : { table().createClassArray, table().createClassArrayCallback }) {
        vqArray_tag* made = slot("Arrayed");
        ASSERT_TRUE(omIsSchemaID(made));
        EXPECT_EQ(omGetClassNameIDFromArray(made), COSNameID("Arrayed"));
        EXPECT_EQ(made->scope(), vqsim::arrayListDepth()) << "a temporary of the caller's context";
    }
    EXPECT_EQ(record.initializeCalls, 0);
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(ClassArrayTest, AClassFileOnThePathGivesAClassArrayWithoutBeingRead)
{
    int loads = 0;
    // The body counts loads of A.m. No load, and null from a lookup that does not load, show that
    // the array carries a class name for which no class exists yet.
    mdsim::setLoadBody(scope.dispatcher(), (folder / "A.m").c_str(), [&loads] { ++loads; });
    vqArray_tag* made = table().createClassArray("A");
    ASSERT_TRUE(omIsSchemaID(made));
    EXPECT_EQ(omGetClassNameIDFromArray(made), COSNameID("A"));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("A"), false), nullptr);
}

TEST_F(ClassArrayTest, ANameThatIsNoClassGivesNullWithoutWarning)
{
    // F is on the path, but its first line begins with function. The null needs the cast because
    // the list's element type cannot be deduced from a mix of const char* and nullptr_t.
    for (const char* name : { "F", "NoSuchArrayedClass", "", static_cast<const char*>(nullptr) }) {
        SCOPED_TRACE(name ? name : "<null>");
        EXPECT_EQ(table().createClassArray(name), nullptr);
    }
    EXPECT_TRUE(vqsim::warnings().empty());
}

TEST_F(ClassArrayTest, AnErrorWhileAskingBecomesAWarningOfItsOwnIdentifierAndText)
{
    // A dotted name asks the dispatcher for its package.
    mdsim::setLoadModuleHook([](const char*) {
        vqErrMsgIdAndTxt("test:classArray:unreadable", "%s", "The package cannot be read.");
    });
    // The count taken before the call must be met again afterwards, so the slot has to free
    // whatever it made before the hook's error reached it.
    const long before = vqsim::liveArrays();
    EXPECT_EQ(table().createClassArray("broken.Arrayed"), nullptr);
    EXPECT_EQ(vqsim::liveArrays(), before);
    const std::vector<vqsim::Warning> expected { { "test:classArray:unreadable",
        "The package cannot be read." } };
    EXPECT_EQ(vqsim::warnings(), expected);
}

TEST_F(ClassArrayTest, ConstructorPathIsTheClassFileOnThePathOrSaysTheClassLeftIt)
{
    const std::string path = (folder / "A.m").string();
    MDefinedClassInfo::create(COSString("A"), false, path.c_str());
    vqArray_tag* ofA = classArrayOf("A");
    EXPECT_EQ(constructorPath(ofA), path);
    // Cut short, a path would name another file.
    EXPECT_EQ(constructorPath(ofA, path.size()), "");
    // A path of n characters needs n + 1 bytes for the terminator: size n gives an empty text, n +
    // 1 the whole path.
    EXPECT_EQ(constructorPath(ofA, path.size() + 1), path);

    rusim::rmpath(folder);
    EXPECT_EQ(constructorPath(ofA), "Not on DOVRIK path");
    // The text has 18 characters, so a buffer of 18 gives an empty text and one of 19 the whole of
    // it.
    EXPECT_EQ(constructorPath(ofA, std::strlen("Not on DOVRIK path")), "");
    EXPECT_EQ(constructorPath(ofA, std::strlen("Not on DOVRIK path") + 1), "Not on DOVRIK path");
}

TEST_F(ClassArrayTest, ConstructorPathIsEmptyForClassesWithoutClassFileAndOtherArrays)
{
    COSClassI* cls = addGlobal(new classtest::TestClassInfo("Arrayed", &record));
    EXPECT_EQ(constructorPath(classArrayOf("Arrayed")), "");
    EXPECT_EQ(constructorPath(omCreateTESKScalar(cls->createInstance())), "");
    EXPECT_EQ(constructorPath(classArrayOf("NoSuchArrayedClass")), "");
    EXPECT_EQ(constructorPath(vqCreateString("A")), "");
    EXPECT_EQ(constructorPath(nullptr), "");
    // No room at all: nothing is written.
    char untouched = 'x';
    // Called directly, because constructorPath expects a terminator and a size of 0 leaves no room
    // even for that.
    omGetClassConstructorFullPath(classArrayOf("A"), &untouched, 0);
    EXPECT_EQ(untouched, 'x');
}

TEST_F(ClassArrayTest, ExecutingClassIsTheClassOfTheInnermostFileOfCodeThatIsNotBuiltIn)
{
    EXPECT_TRUE(getExecutingClassName().isEmpty()) << "outside every frame";
    const std::string rect = (folder / "+geo" / "Rect.m").string();
    mdsim::LanguageFunction method(
        MfunctionFacts { "geo.Rect.area", kClassMethodFunctionType, {}, true, rect }, {});
    // Neither this function nor the next has a file, but their kinds differ. The built-in is
    // passed over and the method beneath it is found, while the fileless code ends the search with
    // an empty name.
    mdsim::LanguageFunction builtin(MfunctionFacts { "size", kBuiltinFunctionType, {}, false, {} }, {});
    mdsim::LanguageFunction fileless(MfunctionFacts { "anonymous", kFileFunctionType, {}, true, {} }, {});
    {
        // Frames stack in declaration order and leave in reverse at the end of the block, so each
        // one here is innermost until the next is made.
        MExecutionFrame inMethod(&method);
        EXPECT_EQ(getExecutingClassName(), COSNameID("geo.Rect"));
        MExecutionFrame inBuiltin(&builtin);
        EXPECT_EQ(getExecutingClassName(), COSNameID("geo.Rect")) << "a built-in called by the method";
        MExecutionFrame inFileless(&fileless);
        EXPECT_TRUE(getExecutingClassName().isEmpty()) << "code without a file";
    }
    EXPECT_TRUE(getExecutingClassName().isEmpty());
}

} // namespace
} // namespace tesk
