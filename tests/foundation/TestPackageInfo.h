// A package definition for the package and generic-class tests: it records
// what the package asks of it and can load types on demand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <tesk/COSPackage.h>

namespace packagetest {

// What the test definitions saw, kept outside them since the packages
// delete their definitions.
struct InfoLog {
    std::vector<tesk::COSPackage*> initialized;
    std::vector<std::string> typeLoads;
    int deleted = 0;
};

class TestPackageInfo : public tesk::COSPackageInfo {
public:
    TestPackageInfo(std::string name, InfoLog* log, bool locked = false)
        : name_(std::move(name))
        , log_(log)
        , locked_(locked)
    {
    }
    ~TestPackageInfo() override
    {
        if (log_)
            ++log_->deleted;
    }

    char const* getName() override { return name_.c_str(); }
    char const* getDescription() override { return "a test package"; }
    void initializePackage(tesk::COSPackage* package) override
    {
        package_ = package;
        if (log_)
            log_->initialized.push_back(package);
    }
    void attemptToLoadType(char const* name) override
    {
        if (log_)
            log_->typeLoads.push_back(name ? name : "<null>");
        if (loadType)
            loadType(package_, name);
    }
    bool isLocked() const override { return locked_; }

    /// Runs on each type miss with the package and the name asked for.
    std::function<void(tesk::COSPackage*, char const*)> loadType;

private:
    std::string name_;
    InfoLog* log_;
    bool locked_;
    tesk::COSPackage* package_ = nullptr;
};

} // namespace packagetest
