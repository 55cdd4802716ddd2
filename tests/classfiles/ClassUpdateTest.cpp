// Class-file classes brought up to date with their files: what keeps a class and its subclasses,
// what the updater finds, the warnings it gives, and the class it hands out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <tesk/COSJITInterface.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/omDestroyClassTree.h"
#include "dispatcher/Mdispatcher.h"
#include "tests/classfiles/ScratchClassFileTest.h"
#include "tests/support/CountingAccelerator.h"

namespace fs = std::filesystem;

namespace tesk {
namespace {

using testsupport::CountingAccelerator;

constexpr const char* kClassA = "classdef A\n    properties\n        p\n    end\nend\n";
constexpr const char* kClassB = "classdef B < A\nend\n";
constexpr const char* kClassC = "classdef C\n    properties\n        p\n    end\nend\n";
constexpr const char* kClassCWithQ = "classdef C\n    properties\n        p\n        q\n    end\nend\n";

class ClassUpdateTest : public testsupport::ScratchClassFileTest {
protected:
    void TearDown() override
    {
        COSJITInterface::deregisterCOSJITInterface();
        ScratchClassFileTest::TearDown();
    }
    static COSClassI* find(const char* name) { return COSClassI::igetClass(COSNameID(name), false); }
    static bool hasProperty(COSClassI* cls, const char* name)
    {
        if (cls)
            omInitClass(cls, true);
        return cls && cls->getProperty(COSNameID(name)) != nullptr;
    }
    /// Writes the file again, one second newer than it was.
    void edit(const fs::path& file, const char* text)
    {
        write(file.filename().c_str(), text);
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(1));
    }
};

TEST_F(ClassUpdateTest, AClassGoesWithItsSubclassesUnlessSomethingKeepsOne)
{
    enum class Hold { Nothing, ObjectOfClass, ObjectOfSubclass, LockOnClass, LockOnSubclass };
    struct Row {
        const char* what;
        Hold hold;
        bool destroyed;
    };
    const Row rows[] = {
        { "nothing", Hold::Nothing, true },
        { "an object of the class", Hold::ObjectOfClass, false },
        { "an object of the subclass", Hold::ObjectOfSubclass, false },
        { "a lock on the class", Hold::LockOnClass, false },
        { "a lock on the subclass", Hold::LockOnSubclass, false },
    };
    writeClass("A", kClassA);
    writeClass("B", kClassB);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        COSClassI* const a = load("A");
        COSClassI* const b = load("B");
        ASSERT_TRUE(a && b);
        COSInterfacePtr object;
        std::optional<ClassLocalLock> lock;
        if (row.hold == Hold::ObjectOfClass)
            object = a->createInstance();
        if (row.hold == Hold::ObjectOfSubclass)
            object = b->createInstance();
        if (row.hold == Hold::LockOnClass)
            lock.emplace(a);
        if (row.hold == Hold::LockOnSubclass)
            lock.emplace(b);
        CountingAccelerator accelerator;
        COSJITInterface::registerCOSJITInterface(&accelerator);

        EXPECT_EQ(omDestroyClassTree(a), row.destroyed);
        EXPECT_EQ(find("A") == nullptr, row.destroyed);
        EXPECT_EQ(find("B") == nullptr, row.destroyed) << "the subclass goes with the class, or neither";
        EXPECT_EQ(accelerator.notices > 0, row.destroyed);
        COSJITInterface::deregisterCOSJITInterface();
        lock.reset();
        object = nullptr;
        COSClassI::removeClass(COSNameID("B"));
        COSClassI::removeClass(COSNameID("A"));
    }
    EXPECT_FALSE(omDestroyClassTree(nullptr));
}

// What cannot go is made to look for its definition again, unless its file's module is in use.
TEST_F(ClassUpdateTest, AClassThatStaysHasItsDefinitionResetUnlessItsModuleIsHeld)
{
    enum class Hold { Nothing, Object, ObjectAndModule };
    struct Row {
        const char* what;
        Hold hold;
        bool destroyed;
        bool reset;
    };
    const Row rows[] = {
        { "nothing", Hold::Nothing, true, false },
        { "an object", Hold::Object, false, true },
        { "an object, the module held", Hold::ObjectAndModule, false, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeClass("C", kClassC);
        COSClassI* const c = load("C");
        ASSERT_NE(c, nullptr);
        MClassLookupEnv& env = omGetMDefinedClassInfo(c)->getLookupEnv();
        Mlm_DOVRIK_fn* const module = env.getLoadModule();
        const std::uint64_t resets = env.getResetCount();
        COSInterfacePtr object = row.hold != Hold::Nothing ? c->createInstance() : nullptr;
        if (row.hold == Hold::ObjectAndModule)
            module->incr_ref();

        removeClassOrResetDefinition(COSClassI::igetClassInterface(COSNameID("C"), false));
        EXPECT_EQ(find("C") == nullptr, row.destroyed);
        if (!row.destroyed) {
            EXPECT_EQ(env.getResetCount() != resets, row.reset);
            EXPECT_EQ(env.isCheckPending(), row.reset);
        }
        if (row.hold == Hold::ObjectAndModule)
            module->decr_ref();
        removeClassOrResetDefinition(nullptr);
        object = nullptr;
        COSClassI::removeClass(COSNameID("C"));
    }
}

// The class is kept while an object of it lives (or a lock holds it), and the warning says what
// became of its file; once nothing keeps it, the file is read again.
TEST_F(ClassUpdateTest, AMarkedClassInUseIsKeptWithAWarningThenReplaced)
{
    enum class Change { Edited, Deleted, Shadowed, EditedAfterThePathMoved };
    struct Row {
        const char* what;
        Change change;
        bool locked;
        int result;
        std::vector<vqsim::Warning> warnings;
    };
    const fs::path p2 = root / "p2";
    const fs::path empty = root / "empty";
    fs::create_directories(p2);
    fs::create_directories(empty);
    const std::string kept = ", but objects of the class exist or it is in use.";
    const Row rows[] = {
        { "edited", Change::Edited, false, 0,
            { { "DOVRIK:cannotUpdateClass:Changed", "Cannot update class 'C': its file changed" + kept } } },
        { "edited, class locked", Change::Edited, true, 0,
            { { "DOVRIK:cannotUpdateClass:Changed", "Cannot update class 'C': its file changed" + kept } } },
        { "deleted", Change::Deleted, false, 2,
            { { "DOVRIK:cannotUpdateClass:Missing",
                "Cannot update class 'C': its file was removed" + kept } } },
        { "shadowed", Change::Shadowed, false, 1,
            { { "DOVRIK:cannotUpdateClass:New",
                "Cannot update class 'C': the file in '" + p2.string() + "' now shadows the file in '"
                    + root.string() + "'" + kept } } },
        { "edited after the path moved", Change::EditedAfterThePathMoved, false, 3, {} },
    };
    // Behind the scratch folder, and there before the class is built: only adding a file to it
    // comes after.
    rusim::addpath(p2);
    const fs::path file = root / "C.m";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        writeClass("C", kClassC);
        COSClassI* const c = load("C");
        ASSERT_NE(c, nullptr);
        COSInterfacePtr object;
        std::optional<ClassLocalLock> lock;
        if (row.locked)
            lock.emplace(c);
        else
            object = c->createInstance();
        omGetMDefinedClassInfo(c)->getLookupEnv().getLoadModule()->unload();
        ASSERT_EQ(find("C"), c);
        ASSERT_TRUE(ClassUpdater(COSNameID("C")).needToUpdate());

        switch (row.change) {
        case Change::Edited:
            edit(file, kClassCWithQ);
            break;
        case Change::Deleted:
            fs::remove(file);
            break;
        case Change::Shadowed:
            fs::remove(file);
            std::ofstream(p2 / "C.m") << kClassCWithQ;
            break;
        case Change::EditedAfterThePathMoved:
            rusim::addpath(empty);
            edit(file, kClassCWithQ);
            break;
        }
        vqsim::clearWarnings();
        {
            ClassUpdater updater { COSNameID("C") };
            EXPECT_EQ(updater.getUpdatedClass(), c) << "the old class while something keeps it";
            EXPECT_FALSE(updater.isUpdated());
        }
        EXPECT_EQ(ClassUpdater(COSNameID("C")).checkClassFileChanged(), row.result);
        EXPECT_EQ(mdsim::volatileFuncidxTuples(*Mdispatcher::pDMain).back(), "C");
        ClassUpdater::warnIfNotUpdated(COSNameID("C"));
        EXPECT_EQ(vqsim::warnings(), row.warnings);
        EXPECT_EQ(ClassUpdater(COSNameID("C")).needToUpdate(), row.result != 3)
            << "marked until nothing is found";

        object = nullptr;
        lock.reset();
        if (row.result == 0) {
            ClassUpdater updater { COSNameID("C") };
            COSClassI* const replaced = updater.getUpdatedClass();
            EXPECT_TRUE(updater.isUpdated());
            EXPECT_TRUE(hasProperty(replaced, "q")) << "the class of the edited file";
        }
        COSClassI::removeClass(COSNameID("C"));
        fs::remove(p2 / "C.m");
        if (row.change == Change::EditedAfterThePathMoved)
            rusim::rmpath(empty);
    }
}

TEST_F(ClassUpdateTest, AClassNotDefinedByAFileIsNeverUpdated)
{
    ClassUpdater updater { COSNameID("handle") };
    COSClassI* const handle = find("handle");
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(updater.checkClassFileChanged(), 3);
    EXPECT_EQ(updater.getUpdatedClass(), handle);
    EXPECT_FALSE(updater.isUpdated());
    EXPECT_EQ(find("handle"), handle);
}

} // namespace
} // namespace tesk
