// The module of a compiled-extension file: found on the search path, locked in memory by its
// entry function while objects of its classes exist.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <dispatcher/LanguageModule.h>
#include <qeb/qeb.h>
#include <tesk/COSClass.h>
#include <tesk/QebFileInterface.h>
#include <vq/vqError.h>

#include "classes/COSClassI.h"
#include "platform/sim/ExtensionFiles.h"
#include "tests/classes/ClassTestSupport.h"
#include "tests/classfiles/ClassFileFixture.h"
#include "tests/support/ExpectError.h"

namespace qeb {

void PrintTo(const Entry& entry, std::ostream* out)
{
    *out << entry.action << " " << entry.file;
}

} // namespace qeb

namespace tesk {
namespace {

/// A built-in class implemented by the extension: its description names the module.
class ExtensionClassInfo : public classtest::TestClassInfo {
public:
    ExtensionClassInfo(const char* name, classtest::ClassRecord* record, COSModule* module)
        : TestClassInfo(name, record)
        , module_(module)
    {
    }
    COSModule* getModule() override { return module_; }

private:
    COSModule* module_;
};

class ExtensionModuleTest : public testsupport::ClassFileTest {
protected:
    ExtensionModuleTest()
        : ClassFileTest("extension-module")
    {
    }
    void SetUp() override
    {
        ClassFileTest::SetUp();
        qeb::clearLog();
    }
    void TearDown() override
    {
        qeb::clearLog();
        ClassFileTest::TearDown();
    }

    /// An extension file on the path whose entry function logs its call, raises while
    /// entryFails is set, and calls the module back.
    std::unique_ptr<QebFileInterface> makeModule(const char* name = "tools.qeb")
    {
        file = simext::writeExtension(scope.dispatcher(), root, name, [this] {
            calls.push_back("entry");
            if (entryFails)
                vqErrMsgIdAndTxt("tools:failed", "%s", "The extension failed.");
            module->qebLockOrUnlock();
        });
        rusim::addpath(root);
        std::unique_ptr<QebFileInterface> made(QebFileInterface::create(name));
        module = made.get();
        return made;
    }
    COSClassI* addClass(const char* name, COSModule* classModule)
    {
        records.push_back(std::make_unique<classtest::ClassRecord>());
        COSClass::addGlobalClass(new ExtensionClassInfo(name, records.back().get(), classModule));
        return classtest::classOf(name);
    }
    std::vector<qeb::Entry> locks(std::vector<std::string> actions) const
    {
        std::vector<qeb::Entry> entries;
        for (const std::string& action : actions)
            entries.push_back({ action, file.string() });
        return entries;
    }

    std::filesystem::path file;
    QebFileInterface* module = nullptr;
    bool entryFails = false;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<classtest::ClassRecord>> records;
};

TEST_F(ExtensionModuleTest, IsLockedFromCreationUntilPrepareToTerminate)
{
    std::unique_ptr<QebFileInterface> made = makeModule();
    EXPECT_TRUE(made->isLocked());
    EXPECT_TRUE(calls.empty());
    made->prepareToTerminate();
    EXPECT_FALSE(made->isLocked());
}

TEST_F(ExtensionModuleTest, FileIsLockedAtTheFirstInstanceOfItsClassesAndUnlockedAfterTheLast)
{
    std::unique_ptr<QebFileInterface> made = makeModule();
    // What completes a load runs once, before the entry function's first call.
    mdsim::setLoadBody(
        scope.dispatcher(), file.c_str(), [this] { calls.push_back("load"); },
        [this] { calls.push_back("first operation"); });
    COSClassI* first = addClass("ExtFirst", made.get());
    COSClassI* second = addClass("ExtSecond", made.get());

    COSInterfacePtr a = first->createInstance();
    EXPECT_EQ(locks({ "lock" }), qeb::log());
    EXPECT_EQ((std::vector<std::string> { "load", "first operation", "entry" }), calls);
    COSInterfacePtr b = second->createInstance();
    a = nullptr;
    EXPECT_EQ(locks({ "lock" }), qeb::log()) << "no lock change between the first use and the last";
    // A call of the file outside a lock change, as its own code might make.
    module->qebLockOrUnlock();
    EXPECT_EQ(locks({ "lock" }), qeb::log());
    b = nullptr;
    EXPECT_EQ(locks({ "lock", "unlock" }), qeb::log());
    EXPECT_EQ((std::vector<std::string> { "load", "first operation", "entry", "entry" }), calls);
}

TEST_F(ExtensionModuleTest, EntryFunctionThatRaisesFailsTheAllocationAndTheNextOneTriesAgain)
{
    std::unique_ptr<QebFileInterface> made = makeModule();
    COSClassI* cls = addClass("ExtFailing", made.get());
    entryFails = true;
    testsupport::expectError<fl::except::IUserException>(
        "tools:failed", "The extension failed.", [&] { cls->createInstance(); });
    EXPECT_EQ(0u, cls->getInstanceCount());
    EXPECT_EQ(records[0]->allocations, static_cast<int>(records[0]->freedBlocks.size()));
    EXPECT_TRUE(qeb::log().empty());
    // The lock change ended with the error.
    module->qebLockOrUnlock();
    EXPECT_TRUE(qeb::log().empty());

    entryFails = false;
    COSInterfacePtr object = cls->createInstance();
    EXPECT_EQ(1u, cls->getInstanceCount());
    EXPECT_EQ(locks({ "lock" }), qeb::log());
    object = nullptr;
    EXPECT_EQ(locks({ "lock", "unlock" }), qeb::log());
}

TEST_F(ExtensionModuleTest, EntryFunctionThatRaisesAtTheLastUseStillEndsTheUse)
{
    std::unique_ptr<QebFileInterface> made = makeModule();
    made->incrUseCount();
    entryFails = true;
    testsupport::expectError<fl::except::IUserException>(
        "tools:failed", "The extension failed.", [&] { made->decrUseCount(); });
    made->qebLockOrUnlock();
    EXPECT_EQ(locks({ "lock" }), qeb::log());
    entryFails = false;
    made->incrUseCount();
    EXPECT_EQ(locks({ "lock", "lock" }), qeb::log()) << "the use ended, so this one is a first use";
}

TEST_F(ExtensionModuleTest, LoweringAnUnusedCountChangesNothing)
{
    std::unique_ptr<QebFileInterface> made = makeModule();
    made->decrUseCount();
    EXPECT_TRUE(calls.empty());
    // Had the count wrapped round, this would be no first use.
    made->incrUseCount();
    EXPECT_EQ(locks({ "lock" }), qeb::log());
    made->decrUseCount();
    EXPECT_EQ(locks({ "lock", "unlock" }), qeb::log());
}

TEST_F(ExtensionModuleTest, ModuleOfAFileNotFoundCountsAndCallsNothing)
{
    std::unique_ptr<QebFileInterface> found = makeModule();
    std::unique_ptr<QebFileInterface> missing(QebFileInterface::create("absent.qeb"));
    std::unique_ptr<QebFileInterface> unnamed(QebFileInterface::create(nullptr));
    for (QebFileInterface* lost : { missing.get(), unnamed.get() }) {
        EXPECT_TRUE(lost->isLocked());
        COSClassI* cls = addClass(lost == missing.get() ? "ExtMissing" : "ExtUnnamed", lost);
        COSInterfacePtr a = cls->createInstance();
        COSInterfacePtr b = cls->createInstance();
        a = nullptr;
        b = nullptr;
        lost->decrUseCount();
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(qeb::log().empty());
}

} // namespace
} // namespace tesk
