// Where a file-defined class's definition comes from: the lookup on the search path, dropping
// the answer, the load module it listens to, and the notice to the accelerator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <tesk/COSJITInterface.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/COSContextI.h"
#include "platform/sim/RecordingObjectSystem.h"
#include "rulo/ruClassFile.h"
#include "rulo/rusim.h"
#include "tests/support/CountingAccelerator.h"

namespace fs = std::filesystem;
using namespace tesk;

namespace {

using testsupport::CountingAccelerator;

// Two scratch folders, d1 holding C.m; a dispatcher and an object system for the test's life.
class ClassLookupEnvTest : public testing::Test {
protected:
    void SetUp() override
    {
        rusim::reset();
        ruSetIsClassFcn([](const char*) { return true; });
        std::string pattern = (fs::temp_directory_path() / "lookup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        d1 = root / "d1";
        d2 = root / "d2";
        write(d1 / "C.m");
        fs::create_directories(d2);
        mdsim::setObjectSystem(&objectSystem);
        rusim::addpath(d1);
    }
    void TearDown() override
    {
        COSJITInterface::deregisterCOSJITInterface();
        COSClassI::removeClass(COSNameID("C"));
        mdsim::setObjectSystem(nullptr);
        rusim::reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    static void write(const fs::path& file)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "classdef C\nend\n";
    }
    MDefinedClassInfo* makeC()
    {
        return MDefinedClassInfo::create(COSString("C"), false, (d1 / "C.m").c_str());
    }

    mdsim::DispatcherScope scope;
    sim::RecordingObjectSystem objectSystem;
    fs::path root, d1, d2;
};

TEST_F(ClassLookupEnvTest, LooksTheClassFileUpAgainOnlyAfterThePathMoved)
{
    MDefinedClassInfo* record = makeC();
    MClassLookupEnv& env = record->getLookupEnv();
    Mfh_DOVRIK_fn* const defining = scope.dispatcher().create_fh_DOVRIK_fn((d1 / "C.m").c_str(), nullptr);
    EXPECT_EQ(env.getLoadModule(), defining->get_lm());
    EXPECT_EQ(env.getDefiningLoadModule(), defining->get_lm());
    const auto* file = dynamic_cast<const Mlm_file*>(defining->get_lm());
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->get_dir() == ruFindDir(ruGetEnvironmentPath(), d1.c_str())) << "the file's folder";

    const auto searches = rusim::classFileSearches();
    EXPECT_EQ(env.getClassDefFcn(), defining);
    EXPECT_EQ(env.getClassDefFcn(), defining);
    EXPECT_EQ(rusim::classFileSearches(), searches) << "the path stayed";
    EXPECT_FALSE(env.isCheckPending());

    rusim::addpath(d2);
    EXPECT_EQ(env.getClassDefFcn(), defining);
    EXPECT_EQ(env.getClassDefFcn(), defining);
    EXPECT_EQ(rusim::classFileSearches(), searches + 1);
    EXPECT_TRUE(env.isCheckPending()) << "the old answer was dropped";
    EXPECT_EQ(env.getLookupGeneration(), getDispatcherPathGeneration());
    EXPECT_EQ(defining->get_typeidx(), objectSystem.getTypeIdx("C"));
    EXPECT_TRUE(defining->has_classdef_mark());
    EXPECT_TRUE(defining->get_lm()->has_client(record));

    // Gone from the path: no function, and no module to listen to.
    rusim::rmpath(d1);
    EXPECT_EQ(env.getClassDefFcn(), nullptr);
    EXPECT_FALSE(defining->get_lm()->has_client(record));
}

TEST_F(ClassLookupEnvTest, AClassFileFoundFirstReplacesTheOldFunctionAndModule)
{
    write(d2 / "C.m");
    MDefinedClassInfo* record = makeC();
    MClassLookupEnv& env = record->getLookupEnv();
    rusim::addpath(d2); // behind d1
    Mfh_DOVRIK_fn* const old = env.getClassDefFcn();
    ASSERT_NE(old, nullptr);
    EXPECT_TRUE(old->get_lm()->has_client(record));

    rusim::cd(d2); // the current folder is searched first
    Mfh_DOVRIK_fn* const found = env.getClassDefFcn();
    ASSERT_NE(found, nullptr);
    EXPECT_NE(found, old);
    EXPECT_EQ(fs::path(found->get_file_path()), d2 / "C.m");
    EXPECT_TRUE(env.isCheckPending());
    EXPECT_EQ(found->get_typeidx(), objectSystem.getTypeIdx("C"));
    EXPECT_GE(found->get_typeidx(), sim::RecordingObjectSystem::kFirstClassIndex);
    EXPECT_EQ(env.getLoadModule(), found->get_lm());
    EXPECT_EQ(env.getDefiningLoadModule(), old->get_lm()) << "where the class was defined stays";
    EXPECT_TRUE(found->get_lm()->has_client(record));
    EXPECT_FALSE(old->get_lm()->has_client(record));
}

TEST_F(ClassLookupEnvTest, AResetDropsTheFunctionAndTellsTheAcceleratorOnce)
{
    MDefinedClassInfo* record = makeC();
    MClassLookupEnv& env = record->getLookupEnv();
    env.resetClassDefFcn(); // nothing registered: nobody to tell
    EXPECT_EQ(env.getResetCount(), 1u);

    CountingAccelerator accelerator;
    COSJITInterface::registerCOSJITInterface(&accelerator);
    Mfh_DOVRIK_fn* const function = env.getClassDefFcn();
    ASSERT_NE(function, nullptr);
    const auto searches = rusim::classFileSearches();
    env.resetClassDefFcn();
    EXPECT_EQ(env.getResetCount(), 2u);
    EXPECT_EQ(accelerator.notices, 1);
    EXPECT_TRUE(env.isCheckPending());
    EXPECT_FALSE(function->get_lm()->has_client(record));
    EXPECT_EQ(env.getClassDefFcn(), function) << "looked up again, the path unchanged";
    EXPECT_EQ(rusim::classFileSearches(), searches + 1);

    COSJITInterface::deregisterCOSJITInterface();
    env.resetClassDefFcn();
    EXPECT_EQ(accelerator.notices, 1);
}

TEST_F(ClassLookupEnvTest, AHeldOrLoadingModuleOrALocalLockLocksTheClass)
{
    MDefinedClassInfo* record = makeC();
    Mlm_DOVRIK_fn* module = record->getLookupEnv().getLoadModule();
    ASSERT_NE(module, nullptr);
    EXPECT_FALSE(record->isLocked());

    module->incr_ref();
    EXPECT_TRUE(record->isLocked());
    module->decr_ref();
    module->incr_use();
    EXPECT_TRUE(record->isLocked());
    module->decr_use();
    EXPECT_FALSE(record->isLocked());

    bool lockedWhileLoading = false;
    mdsim::setLoadBody(
        scope.dispatcher(), (d1 / "C.m").c_str(), [&] { lockedWhileLoading = record->isLocked(); });
    module->try_load();
    EXPECT_TRUE(lockedWhileLoading);
    EXPECT_FALSE(record->isLocked());

    COSClass* cls = COSClassI::igetClass(COSNameID("C"), false);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(omLockClassLocal(cls), record);
    EXPECT_TRUE(record->isLocked());
    omUnlockClassLocal(cls);
    EXPECT_FALSE(record->isLocked());
}

TEST_F(ClassLookupEnvTest, RemovingTheClassUnloadsItsModuleUnlessSomethingHoldsIt)
{
    for (const bool held : { false, true }) {
        SCOPED_TRACE(held ? "held" : "not held");
        MDefinedClassInfo* record = makeC();
        Mlm_DOVRIK_fn* module = record->getLookupEnv().getLoadModule();
        module->try_load();
        rusim::cd(root); // the path moves: the next lookup joins the module's listeners
        ASSERT_NE(record->getLookupEnv().getClassDefFcn(), nullptr);
        ASSERT_TRUE(module->has_client(record));
        if (held)
            module->incr_ref();

        COSClassI::removeClass(COSNameID("C"));
        EXPECT_EQ(MDefinedClassInfo::getInfoForClassID(COSNameID("C")), nullptr);
        EXPECT_EQ(module->get_state(), held ? kModuleLoaded : kModuleNotLoaded);
        EXPECT_EQ(module->client_count(), 0u);
        if (held) {
            module->decr_ref();
            module->unload();
            EXPECT_EQ(module->get_state(), kModuleNotLoaded);
        }
    }
}

TEST_F(ClassLookupEnvTest, TheClassFileFunctionIsFoundByPlainOrDottedName)
{
    write(d1 / "+pkg" / "@D" / "D.m");
    rusim::cd(d1); // folders reached afresh
    Mfh_DOVRIK_fn* const function = omLookupClassFunction("pkg.D");
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(fs::path(function->get_file_path()), d1 / "+pkg" / "@D" / "D.m");
    EXPECT_EQ(omLookupClassFunction("pkg.D"), function);
    EXPECT_EQ(omLookupClassFunction("NoSuchClass"), nullptr);
    EXPECT_EQ(omLookupClassFunction(""), nullptr);
    EXPECT_EQ(omLookupClassFunction(nullptr), nullptr);
}

TEST_F(ClassLookupEnvTest, TheBuildListensToTheFileAndReadsTheSuperclassFilesFirst)
{
    write(d1 / "B.m");
    int loads = 0;
    mdsim::setLoadBody(scope.dispatcher(), (d1 / "B.m").c_str(), [&] {
        ++loads;
        MDefinedClassInfo::create(COSString("B"), false, (d1 / "B.m").c_str())->setBeingDefined(false);
    });
    MDefinedClassInfo* record = makeC();
    record->superclassNames().emplace_back("B");
    record->setBeingDefined(false);

    COSClassI* cls = COSClassI::igetClass(COSNameID("C"), false);
    cls->checkClass(true);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(cls->isDerivedFrom(COSNameID("B")));
    EXPECT_EQ(record->get_registered_module(), record->getLookupEnv().getLoadModule());
    const COSContextI::ClassSet* listed
        = COSContextI::igetThreadContext()->getClassInDir(COSString(d1.c_str()));
    EXPECT_TRUE(listed && listed->count(COSNameID("C")) == 1) << "the class is found again by its folder";

    COSClassI::removeClass(COSNameID("C"));
    COSClassI::removeClass(COSNameID("B"));
}

TEST(ClassLookupEnvWithoutDispatcher, RecordsNoFunctionAndLooksNothingUp)
{
    ASSERT_EQ(Mdispatcher::pDMain, nullptr);
    EXPECT_EQ(omLookupClassFunction("C"), nullptr);
    MDefinedClassInfo* record = MDefinedClassInfo::create(COSString("C"), false, "/a/C.m");
    MClassLookupEnv& env = record->getLookupEnv();
    EXPECT_EQ(env.getClassDefFcn(), nullptr);
    EXPECT_EQ(env.getLoadModule(), nullptr);
    EXPECT_FALSE(env.isLMLocked());
    env.resetClassDefFcn();
    EXPECT_EQ(env.getResetCount(), 1u);
    COSClassI::removeClass(COSNameID("C"));
}

} // namespace
