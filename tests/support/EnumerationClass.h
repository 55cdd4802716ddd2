// A value enumeration class built in C++, its members' names and values given by the test.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSGenericEnum.h>
#include <tesk/COSString.h>

#include "classes/COSClassI.h"

namespace testsupport {

struct MemberShape {
    std::string name;
    vqArray_tag* value = nullptr;
};

/// A value enumeration class whose members have the given names and values.
class EnumClassInfo final : public tesk::COSClassInfo {
public:
    EnumClassInfo(const char* name, std::vector<MemberShape> members)
        : name_(name)
        , members_(std::move(members))
    {
    }

    const char* getName() const override { return name_.c_str(); }
    void initializeClass(tesk::COSClass* cls, const tesk::COSClient*) override
    {
        for (const MemberShape& member : members_) {
            tesk::COSGenericEnum* description
                = tesk::COSGenericEnum::createNewGenericEnum(tesk::COSString(member.name.c_str()));
            if (member.value)
                description->setValue(member.value);
            cls->addEnumeration(description);
        }
    }
    void* allocateInstance(tesk::COSInterface*) override { return &block_; }
    void deallocateInstance(tesk::COSInterface*, void*) override { }
    bool isEnumeration() const override { return true; }
    bool isHandleClass() const override { return false; }
    bool isLocked() const override { return false; }

private:
    std::string name_;
    std::vector<MemberShape> members_;
    int block_ = 0;
};

/// Enters the class globally; its class object, not yet built.
inline tesk::COSClassI* defineEnumeration(const char* name, std::vector<MemberShape> members)
{
    tesk::COSClass::addGlobalClass(new EnumClassInfo(name, std::move(members)));
    return tesk::COSClassI::igetClass(tesk::COSNameID(name), false);
}

} // namespace testsupport
