// Classes found and loaded from their class files on the search path: the class test, the
// search with its recursion stop, the lookup environment's part in the build.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include <tesk/COSClass.h>
#include <tesk/COSIterator.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/COSContextI.h"
#include "foundation/ClassSearchStack.h"
#include "foundation/NamedPackages.h"
#include "platform/sim/RecordingObjectSystem.h"
#include "rulo/ru.h"
#include "rulo/rusim.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"
#include "vq/vq.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

using Stamp = std::unique_ptr<ruTimeStamp_tag, void (*)(ruTimeStamp_tag*)>;

Stamp stampOf(const ruDir& folder, const char* file)
{
    Stamp stamp(ruCreateTimeStamp(), ruDestroyTimeStamp);
    ruGetTimeStampFromDir(folder, file, stamp.get());
    return stamp;
}

// A scratch folder d on the path, a dispatcher and an object system for the test's life; every
// file on the path counts as a class file.
class ClassFileLoadingTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        rusim::reset();
        ruSetIsClassFcn([](const char*) { return true; });
        std::string pattern = (fs::temp_directory_path() / "loading-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        d = root / "d";
        fs::create_directories(d);
        mdsim::setObjectSystem(&objectSystem);
    }
    void TearDown() override
    {
        RegistryTest::TearDown();
        mdsim::setObjectSystem(nullptr);
        rusim::reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static void write(const fs::path& file, const std::string& text = "classdef X\nend\n")
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static ruDir folderOf(const fs::path& folder)
    {
        return ruFindDir(ruGetEnvironmentPath(), folder.c_str());
    }
    static const COSContextI::ClassSet* classesIn(const fs::path& folder)
    {
        return COSContextI::igetThreadContext()->getClassInDir(COSString(folder.c_str()));
    }
    static bool listedIn(const fs::path& folder, const char* name)
    {
        const COSContextI::ClassSet* classes = classesIn(folder);
        return classes && classes->count(COSNameID(name)) == 1;
    }

    // Puts the class file of a plain or dotted name in d (inside its package folders) and makes
    // its loading run body, counting the runs.
    fs::path classFile(const std::string& name, std::function<void()> body)
    {
        fs::path file = d;
        std::string rest = name;
        for (std::size_t dot; (dot = rest.find('.')) != std::string::npos; rest.erase(0, dot + 1))
            file /= "+" + rest.substr(0, dot);
        file /= rest + ".m";
        write(file);
        mdsim::setLoadBody(scope.dispatcher(), file.c_str(), [this, body = std::move(body)] {
            ++loads;
            if (body)
                body();
        });
        return file;
    }
    // A body that records the class, complete, as the builder leaves it.
    static std::function<void()> recordClass(const std::string& name, const fs::path& file)
    {
        return [name, file] {
            MDefinedClassInfo::create(COSString(name.c_str()), false, file.c_str())->setBeingDefined(false);
        };
    }

    mdsim::DispatcherScope scope;
    sim::RecordingObjectSystem objectSystem;
    fs::path root, d;
    int loads = 0;
};

TEST_F(ClassFileLoadingTest, TheBuildTakesTheFileFolderStampAndFolderTableEntry)
{
    write(d / "A.m");
    write(d / "+geo" / "Rect.m");
    rusim::addpath(d);
    getGlobalPackage("geo");
    MDefinedClassInfo* a = MDefinedClassInfo::create(COSString("A"), false, (d / "A.m").c_str());
    MDefinedClassInfo* rect
        = MDefinedClassInfo::create(COSString("geo.Rect"), false, (d / "+geo" / "Rect.m").c_str());

    MClassLookupEnv& env = a->getLookupEnv();
    env.init2("A");
    EXPECT_TRUE(env.getDir() == folderOf(d));
    EXPECT_FALSE(ruIsFileTimeStampDifferent(env.getTimeStamp(), stampOf(folderOf(d), "A.m").get()))
        << "an unloaded file's stamp is read from its folder";
    Mfh_DOVRIK_fn* const function = env.getClassDefFcn();
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->get_typeidx(), objectSystem.getTypeIdx("A"));
    EXPECT_TRUE(function->has_classdef_mark());
    EXPECT_TRUE(listedIn(d, "A")) << "a file directly in a path folder is found again by its folder";

    rect->getLookupEnv().init2("geo.Rect");
    EXPECT_EQ(ruGetDirType(rect->getLookupEnv().getDir()), kRuPackageDir);
    EXPECT_FALSE(listedIn(d, "geo.Rect"));
    EXPECT_EQ(classesIn(d / "+geo"), nullptr) << "a class of a package goes with its package";
}

TEST_F(ClassFileLoadingTest, TheBuildOfALoadedFileKeepsTheStampTheLoadRead)
{
    write(d / "A.m");
    rusim::addpath(d);
    MDefinedClassInfo* a = MDefinedClassInfo::create(COSString("A"), false, (d / "A.m").c_str());
    Mlm_DOVRIK_fn* module = a->getLookupEnv().getDefiningLoadModule();
    ASSERT_NE(module, nullptr);
    module->try_load();
    ASSERT_EQ(module->get_state(), kModuleLoaded);
    const Stamp read = stampOf(folderOf(d), "A.m");
    fs::last_write_time(d / "A.m", fs::last_write_time(d / "A.m") + std::chrono::seconds(5));

    a->getLookupEnv().init2("A");
    EXPECT_FALSE(ruIsFileTimeStampDifferent(a->getLookupEnv().getTimeStamp(), read.get()));
    EXPECT_TRUE(ruHasFileChanged(folderOf(d), "A.m", a->getLookupEnv().getTimeStamp(), 1))
        << "a change after the load stays visible";
}

TEST_F(ClassFileLoadingTest, ThePrimaryFolderIsTheOneHoldingTheClassFile)
{
    write(d / "C.m");
    write(root / "e" / "Other.m");
    write(d / "+geo" / "Rect.m");
    rusim::addpath(d);
    rusim::addpath(root / "e");
    getGlobalPackage("geo");
    MDefinedClassInfo* c = MDefinedClassInfo::create(COSString("C"), false, (d / "C.m").c_str());
    MDefinedClassInfo* rect
        = MDefinedClassInfo::create(COSString("geo.Rect"), false, (d / "+geo" / "Rect.m").c_str());

    EXPECT_TRUE(c->getLookupEnv().isPrimaryDir(folderOf(d)));
    EXPECT_FALSE(c->getLookupEnv().isPrimaryDir(folderOf(root / "e")));
    EXPECT_FALSE(c->getLookupEnv().isPrimaryDir(ruDir()));
    const ruDir geo = ruGetPackageDirs(folderOf(d), ruDir());
    EXPECT_TRUE(rect->getLookupEnv().isPrimaryDir(geo)) << "a dotted class's file carries its last name part";
    EXPECT_FALSE(rect->getLookupEnv().isPrimaryDir(folderOf(d)));
}

TEST_F(ClassFileLoadingTest, NamingAClassWhoseFileIsOnThePathLoadsItOnce)
{
    const fs::path file = d / "A.m";
    classFile("A", recordClass("A", file));
    rusim::addpath(d);

    EXPECT_TRUE(omIsTESKClass("A", false)) << "a class file on the path counts, unread";
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("A"), false), nullptr);

    EXPECT_TRUE(omIsTESKClass("A", true));
    EXPECT_EQ(loads, 1);
    EXPECT_NE(COSClassI::igetClass(COSNameID("A"), false), nullptr);
    EXPECT_TRUE(omIsTESKClass("A", true));
    EXPECT_EQ(loads, 1) << "a class there is not searched again";

    EXPECT_FALSE(omIsTESKClass("Nowhere", true)) << "no class and no file";
    EXPECT_FALSE(omIsTESKClass(nullptr, true));
}

TEST_F(ClassFileLoadingTest, AClassOfAPackageLoadsFromItsPackageFolder)
{
    getGlobalPackage("geo");
    const fs::path file = classFile("geo.Rect", {});
    mdsim::setLoadBody(scope.dispatcher(), file.c_str(), [&] {
        ++loads;
        recordClass("geo.Rect", file)();
    });
    rusim::addpath(d);

    EXPECT_TRUE(omIsTESKClass("geo.Rect", true));
    EXPECT_EQ(loads, 1);
    EXPECT_NE(COSClassI::igetClass(COSNameID("geo.Rect"), false), nullptr);
    EXPECT_FALSE(omIsTESKClass("geo.Square", true));
}

TEST_F(ClassFileLoadingTest, AFileThatDefinesNoClassStillAnswersTrue)
{
    classFile("Empty", {});
    rusim::addpath(d);
    EXPECT_TRUE(omIsTESKClass("Empty", true));
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Empty"), false), nullptr);
    EXPECT_EQ(COSClassI::searchForMClass("Empty"), nullptr) << "a loaded file is not read again";
    EXPECT_EQ(loads, 1);
}

TEST_F(ClassFileLoadingTest, AClassAskedForWhileItsFileLoadsIsNone)
{
    const fs::path file = d / "A.m";
    bool askedDuringLoad = true;
    bool searchedDuringLoad = true;
    classFile("A", [&] {
        askedDuringLoad = omIsTESKClass("A", true);
        searchedDuringLoad = static_cast<bool>(COSClassI::searchForMClass("A"));
        recordClass("A", file)();
    });
    rusim::addpath(d);

    EXPECT_TRUE(omIsTESKClass("A", true));
    EXPECT_FALSE(askedDuringLoad) << "the name is being searched";
    EXPECT_FALSE(searchedDuringLoad);
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(ClassSearchStack::contains("A")) << "the search's name leaves the stack";
}

TEST_F(ClassFileLoadingTest, AFailedLoadRemovesWhatItRecordedAndTheNextAskReadsTheFileAgain)
{
    const fs::path file = d / "A.m";
    bool fail = true;
    classFile("A", [&] {
        recordClass("A", file)();
        if (fail)
            throw std::runtime_error("the file does not parse");
    });
    rusim::addpath(d);

    EXPECT_THROW(omIsTESKClass("A", true), std::runtime_error);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("A"), false), nullptr) << "the half-recorded class is removed";
    EXPECT_FALSE(ClassSearchStack::contains("A"));

    fail = false;
    EXPECT_TRUE(omIsTESKClass("A", true));
    EXPECT_EQ(loads, 2);
    EXPECT_NE(COSClassI::igetClass(COSNameID("A"), false), nullptr);
}

TEST_F(ClassFileLoadingTest, AStepTheLoadLeftPendingRunsBeforeTheClassIsAnswered)
{
    const fs::path file = classFile("A", {});
    int firstOperations = 0;
    mdsim::setLoadBody(
        scope.dispatcher(), file.c_str(), [&] { ++loads; },
        [&] {
            ++firstOperations;
            recordClass("A", file)();
        });
    rusim::addpath(d);

    EXPECT_NE(COSClassI::searchForMClass("A"), nullptr);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(firstOperations, 1);
    EXPECT_FALSE(omLookupClassFunction("A")->get_lm()->is_pending_initialization());
}

TEST_F(ClassFileLoadingTest, ANameTooLongForAClassIsNotSearched)
{
    rusim::addpath(d);
    const std::string longest(1023, 'x');
    const std::string tooLong(1024, 'x');
    const auto searches = rusim::classFileSearches();
    EXPECT_EQ(COSClassI::searchForMClass(tooLong.c_str()), nullptr);
    EXPECT_EQ(rusim::classFileSearches(), searches);
    EXPECT_EQ(COSClassI::searchForMClass(longest.c_str()), nullptr);
    EXPECT_EQ(rusim::classFileSearches(), searches + 1) << "the longest class name is searched";
    EXPECT_EQ(COSClassI::searchForMClass(nullptr), nullptr);
}

TEST_F(ClassFileLoadingTest, AFileIsAClassFileOnlyInAPathFolderAndWhenTheTestSaysSo)
{
    write(d / "A.m");
    write(d / "+geo" / "Rect.m");
    write(d / "f.m");
    write(root / "off" / "B.m");
    rusim::addpath(d);
    ruSetIsClassFcn([](const char* path) { return fs::path(path).filename() != "f.m"; });

    EXPECT_TRUE(omIsFileClassdef((d / "A.m").c_str()));
    EXPECT_TRUE(omIsFileClassdef((d / "+geo" / "Rect.m").c_str()));
    EXPECT_FALSE(omIsFileClassdef((d / "f.m").c_str())) << "a function file";
    EXPECT_FALSE(omIsFileClassdef((root / "off" / "B.m").c_str())) << "not on the path";
    EXPECT_FALSE(omIsFileClassdef((d / "Missing.m").c_str()));
    EXPECT_FALSE(omIsFileClassdef("A.m")) << "no folder";
    EXPECT_FALSE(omIsFileClassdef(nullptr));
}

TEST_F(ClassFileLoadingTest, WithoutADispatcherNoClassFileIsFound)
{
    Mdispatcher* const running = Mdispatcher::pDMain;
    write(d / "A.m");
    rusim::addpath(d);
    Mdispatcher::pDMain = nullptr;
    EXPECT_FALSE(omIsTESKClass("A", true));
    EXPECT_FALSE(omIsFileClassdef((d / "A.m").c_str()));
    Mdispatcher::pDMain = running;
}

// While the class file is unchanged the updater hands out the class there is, and a marked class
// in use is only unmarked.
TEST_F(ClassFileLoadingTest, TheUpdaterKeepsTheClassThereIs)
{
    const fs::path file = d / "A.m";
    classFile("A", recordClass("A", file));
    rusim::addpath(d);
    ASSERT_TRUE(omIsTESKClass("A", true));
    COSClassI* const a = COSClassI::igetClass(COSNameID("A"), false);
    MDefinedClassInfo* const record = omGetMDefinedClassInfo(a);
    ASSERT_NE(record, nullptr);
    COSInterfacePtr object = a->createInstance();
    vqsim::clearWarnings();

    struct Case {
        const char* name;
        bool marked;
        COSClassI* expected;
        bool needsUpdate;
    };
    const Case cases[] = {
        { "A", false, a, false },
        { "A", true, a, true },
        { "handle", false, COSClassI::igetClass(COSNameID("handle"), false), false },
        { "Nowhere", false, nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.marked ? " marked" : ""));
        record->getLookupEnv().setCheckPending(c.marked);
        ClassUpdater updater { COSNameID(c.name) };
        EXPECT_EQ(updater.needToUpdate(), c.needsUpdate);
        EXPECT_EQ(updater.getUpdatedClass(), c.expected);
        EXPECT_FALSE(updater.isUpdated());
        EXPECT_FALSE(updater.needToUpdate()) << "an unchanged file clears the mark";
        updater.warnIfNotUpdated();
        ClassUpdater::warnIfNotUpdated(COSNameID(c.name));
        EXPECT_TRUE(vqsim::warnings().empty());
    }
    object = nullptr;
    EXPECT_TRUE(omIsTESKClass("A", true)) << "the class is still there";
    EXPECT_EQ(loads, 1);
}

// The file's class is built at its first check, and a build that fails leaves the file to be
// read again.
TEST_F(ClassFileLoadingTest, AClassLoadedFromItsFileIsBuiltAtItsFirstCheck)
{
    const fs::path file = d / "A.m";
    bool enumeration = false;
    classFile("A", [&] {
        MDefinedClassInfo* record = MDefinedClassInfo::create(COSString("A"), false, file.c_str());
        if (enumeration) {
            vq::TemporaryScope temporaries;
            record->classAttributes().addPair("Enumeration", vqCreateLogicalScalar(true));
        }
        record->setBeingDefined(false);
    });
    rusim::addpath(d);

    ASSERT_TRUE(omIsTESKClass("A", true));
    COSClassI* a = COSClassI::igetClass(COSNameID("A"), false);
    ASSERT_NE(a, nullptr);
    omInitClass(a, true);
    EXPECT_FALSE(a->isHandleClass());
    EXPECT_FALSE(a->getProperties().hasMoreElements());
    EXPECT_FALSE(a->getEvents().hasMoreElements());
    COSClassI::removeClass(COSNameID("A"));
    ASSERT_EQ(loads, 1);

    enumeration = true;
    ASSERT_TRUE(omIsTESKClass("A", true));
    EXPECT_EQ(loads, 2) << "the removed class's file was let go";
    a = COSClassI::igetClass(COSNameID("A"), false);
    ASSERT_NE(a, nullptr);
    testsupport::expectError<fl::except::IUserException>("DOVRIK:class:noEnum",
        "The enumeration class 'A' defines no enumeration members.", [&] { omInitClass(a, true); });
    EXPECT_EQ(COSClassI::igetClass(COSNameID("A"), false), nullptr);
    EXPECT_TRUE(omIsTESKClass("A", true));
    EXPECT_EQ(loads, 3) << "the class that failed to build is read again";
}

TEST_F(ClassFileLoadingTest, AfterTheBuildAClassFileDirectlyInAPathFolderIsListedUnderIt)
{
    getGlobalPackage("geo");
    classFile("A", recordClass("A", d / "A.m"));
    classFile("geo.Rect", recordClass("geo.Rect", d / "+geo" / "Rect.m"));
    rusim::addpath(d);
    for (const char* name : { "A", "geo.Rect" }) {
        ASSERT_TRUE(omIsTESKClass(name, true));
        omInitClass(COSClassI::igetClass(COSNameID(name), false), true);
    }
    EXPECT_TRUE(listedIn(d, "A"));
    EXPECT_FALSE(listedIn(d, "geo.Rect"));
    EXPECT_EQ(classesIn(d / "+geo"), nullptr);

    COSClassI::removeClass(COSNameID("A"));
    EXPECT_FALSE(listedIn(d, "A")) << "a class removed leaves the folder's list";
}

} // namespace
} // namespace tesk
