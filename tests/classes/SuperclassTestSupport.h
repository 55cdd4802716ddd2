// Class definitions for the superclass and client tests: each runs a body of
// its own from initializeClass, so a test can add superclasses and allowed
// subclasses, or look at the class while it is built.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>

#include "ClassTestSupport.h"
#include "classes/COSClassI.h"

namespace superclasstest {

class DefinedClassInfo : public tesk::COSClassInfo {
public:
    using Body = std::function<void(tesk::COSClass*, const tesk::COSClient*)>;

    explicit DefinedClassInfo(const char* name, Body body = {})
        : name_(name)
        , body_(std::move(body))
    {
    }

    const char* getName() const override { return name_.c_str(); }
    void initializeClass(tesk::COSClass* cls, const tesk::COSClient* client) override
    {
        if (body_)
            body_(cls, client);
    }
    void* allocateInstance(tesk::COSInterface*) override { return &block_; }
    void deallocateInstance(tesk::COSInterface*, void*) override { }
    bool isHandleClass() const override { return handle; }
    bool isSealed() const override { return sealed; }
    bool isEnumeration() const override { return enumeration; }
    bool isLocked() const override { return false; }

    bool handle = false;
    bool sealed = false;
    bool enumeration = false;

private:
    std::string name_;
    Body body_;
    int block_ = 0;
};

/// A body that adds the named superclasses in order, each with a data block
/// of its own.
inline DefinedClassInfo::Body superclasses(std::vector<std::string> names)
{
    return [names = std::move(names)](tesk::COSClass* cls, const tesk::COSClient*) {
        for (const std::string& name : names)
            cls->addSuperclass(tesk::COSNameID(name.c_str()), false, 0, true);
    };
}

class SuperclassTestBase : public classtest::ClassTestBase {
public:
    /// Enters a package-less class for the definition and returns it, not built.
    static tesk::COSClassI* define(DefinedClassInfo* info) { return addGlobal(info); }

    static tesk::COSClassI* define(const char* name, DefinedClassInfo::Body body = {}, bool handle = false)
    {
        auto* info = new DefinedClassInfo(name, std::move(body));
        info->handle = handle;
        return define(info);
    }
};

} // namespace superclasstest
