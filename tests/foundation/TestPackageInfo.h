// A package definition for the package and generic-class tests: it records
// what the package asks of it and can load members on demand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>

#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/DetachingRecord.h"
#include "tests/support/GlobalRegistrations.h"

namespace packagetest {

class TestPackageInfo;

// What the test definitions saw, kept outside them since the packages
// delete their definitions; it may go before them.
struct InfoLog : testsupport::DetachingRecord<TestPackageInfo> {
    std::vector<tesk::COSPackage*> initialized;
    std::vector<std::string> typeLoads;
    // Every load request, as "package:<name>", "class:<name>" or
    // "function:<name>", in order; tests add the dispatcher's requests here too.
    std::vector<std::string> asks;
    int deleted = 0;
};

// Runs on a miss with the package and the name asked for.
using Loader = std::function<void(tesk::COSPackage*, const char*)>;

class TestPackageInfo : public tesk::COSPackageInfo {
public:
    TestPackageInfo(std::string name, InfoLog* log, bool locked = false)
        : name_(std::move(name))
        , log_(log)
        , locked_(locked)
    {
        if (log_)
            log_->attach(this);
    }
    ~TestPackageInfo() override
    {
        if (!log_)
            return;
        ++log_->deleted;
        log_->detach(this);
    }
    void forgetRecord() { log_ = nullptr; }

    const char* getName() override { return name_.c_str(); }
    const char* getDescription() override { return "a test package"; }
    void initializePackage(tesk::COSPackage* package) override
    {
        package_ = package;
        if (log_)
            log_->initialized.push_back(package);
    }
    void attemptToLoadType(const char* name) override
    {
        if (log_)
            log_->typeLoads.push_back(name ? name : "<null>");
        if (loadType)
            loadType(package_, name);
    }
    void attemptToLoadSubPackage(const char* name) override { ask("package:", name, loadSubPackage); }
    void attemptToLoadClass(const char* name) override { ask("class:", name, loadClass); }
    void attemptToLoadFunction(const char* name) override { ask("function:", name, loadFunction); }
    bool isLocked() const override { return locked_; }

    Loader loadType;
    Loader loadSubPackage;
    Loader loadClass;
    Loader loadFunction;

private:
    void ask(const char* kind, const char* name, const Loader& loader)
    {
        if (log_)
            log_->asks.push_back(std::string(kind) + (name ? name : "<null>"));
        if (loader)
            loader(package_, name);
    }

    std::string name_;
    InfoLog* log_;
    bool locked_;
    tesk::COSPackage* package_ = nullptr;
};

// A class named "Widget" with no members.
class WidgetInfo : public tesk::COSClassInfo {
public:
    // An unlocked widget lets its class go with the last reference.
    explicit WidgetInfo(bool* deleted = nullptr, bool locked = true)
        : deleted_(deleted)
        , locked_(locked)
    {
    }
    ~WidgetInfo() override
    {
        if (deleted_)
            *deleted_ = true;
    }

    const char* getName() const override { return "Widget"; }
    void initializeClass(tesk::COSClass*, const tesk::COSClient*) override { }
    void* allocateInstance(tesk::COSInterface*) override { return nullptr; }
    void deallocateInstance(tesk::COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
    bool isLocked() const override { return locked_; }

private:
    bool* deleted_;
    bool locked_;
};

// A package function that tells when it goes.
class TestFunction : public tesk::COSMethodInfo {
public:
    explicit TestFunction(const char* name, bool* deleted = nullptr, bool locked = true,
        tesk::MemberAccess access = tesk::kPublicAccess)
        : name_(name)
        , deleted_(deleted)
        , locked_(locked)
        , access_(access)
        , signature_(tesk::COSMethodSignature::createMethodSignature())
    {
    }
    ~TestFunction() override
    {
        delete signature_;
        if (deleted_)
            *deleted_ = true;
    }
    const char* getName() const override { return name_.c_str(); }
    tesk::MemberAccess getMemberAccess() const override { return access_; }
    tesk::COSMethodSignature* getMethodSignature() const override { return signature_; }
    void invoke(const tesk::COSClient*, int&, tesk::COSValue*, int, const tesk::COSValue*) const override { }
    bool isLocked() const override { return locked_; }

private:
    std::string name_;
    bool* deleted_;
    bool locked_;
    tesk::MemberAccess access_;
    tesk::COSMethodSignature* signature_;
};

using testsupport::failEachAllocationInTurn;

// Tests of packages start from a context and leave no dispatcher load hook.
class PackageFixture : public testsupport::RegistryTest {
protected:
    void TearDown() override
    {
        mdsim::setLoadModuleHook({});
        RegistryTest::TearDown();
    }
};

// A new top-level package, looked up again through the registry.
inline tesk::COSPackageI* addTopLevel(const char* name, InfoLog* log, bool locked = false)
{
    tesk::COSPackage::addPackage(new TestPackageInfo(name, log, locked));
    return tesk::cosiToPackage(tesk::COSPackageI::igetPackageInterface(tesk::COSNameID(name), false));
}

// A new sub-package, looked up again under its parent.
inline tesk::COSPackageI* addSub(tesk::COSPackageI* parent, const char* name, InfoLog* log)
{
    parent->addRelativePackage(new TestPackageInfo(name, log));
    return tesk::cosiToPackage(parent->igetRelativePackage(tesk::COSNameID(name), false));
}

} // namespace packagetest
