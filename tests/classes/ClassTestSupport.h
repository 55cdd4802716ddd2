// A class description for the class-object tests: it records what the class
// object asks of it and can fail its own initialisation.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <fl/except.h>
#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "tests/support/DetachingRecord.h"
#include "tests/support/GlobalRegistrations.h"

namespace classtest {

class TestClassInfo;

/// What a description saw; it may go before the description.
struct ClassRecord : testsupport::DetachingRecord<TestClassInfo> {
    int initializeCalls = 0;
    bool lockedDuringInitialize = false;
    int allocations = 0;
    std::vector<void*> freedBlocks;
    bool deleted = false;
    /// One data block per allocation, handed out in order.
    int blocks[8] = {};
};

class TestClassInfo : public tesk::COSClassInfo {
public:
    TestClassInfo(const char* name, ClassRecord* record)
        : name_(name)
        , record_(record)
    {
        record_->attach(this);
    }
    ~TestClassInfo() override
    {
        if (!record_)
            return;
        record_->deleted = true;
        record_->detach(this);
    }

    const char* getName() const override { return name_.c_str(); }
    const char* getDescription() const override { return "A class of the tests"; }
    void initializeClass(tesk::COSClass* cls, const tesk::COSClient*) override
    {
        if (record_) {
            ++record_->initializeCalls;
            record_->lockedDuringInitialize = cls->isLocked();
        }
        if (failure)
            failure();
    }
    void* allocateInstance(tesk::COSInterface*) override
    {
        static int orphanBlock = 0;
        return record_ ? &record_->blocks[record_->allocations++ % 8] : &orphanBlock;
    }
    void deallocateInstance(tesk::COSInterface*, void* data) override
    {
        if (record_)
            record_->freedBlocks.push_back(data);
    }
    void forgetRecord() { record_ = nullptr; }
    bool isHandleClass() const override { return handle; }
    tesk::COSConnectivity getConnectivity() const override { return connectivity; }
    // Unlocked, so that the class reports locked only while it builds.
    bool isLocked() const override { return false; }

    bool handle = false;
    tesk::COSConnectivity connectivity = tesk::kNoConnectivity;
    /// Runs at the end of initializeClass.
    std::function<void()> failure;

private:
    std::string name_;
    ClassRecord* record_;
};

/// The package-less class of the name, null when there is none.
inline tesk::COSClassI* classOf(const char* name)
{
    return tesk::COSClassI::igetClass(tesk::COSNameID(name), false);
}

/// The package-less class of the name, built; errors of the build pass on.
inline tesk::COSClassI* builtClassOf(const char* name)
{
    tesk::COSClassI* cls = classOf(name);
    cls->checkClass(true);
    return cls;
}

/// Builds the class; the identifier and message of the error it raises,
/// or two empty texts.
inline std::pair<std::string, std::string> buildError(const char* name)
{
    try {
        classOf(name)->checkClass(true);
    } catch (const fl::except::IUserException& error) {
        return { error.GetID(), error.GetMessageTxt() };
    }
    return {};
}

/// Starts the process's context, so that the meta package exists, and takes out again what the
/// test entered in the registries.
class ClassTestBase : public testsupport::RegistryTest {
protected:
    /// Enters a package-less class for the description and returns it.
    static tesk::COSClassI* addGlobal(tesk::COSClassInfo* info)
    {
        tesk::COSClass::addGlobalClass(info);
        return classOf(info->getName());
    }
};

} // namespace classtest
