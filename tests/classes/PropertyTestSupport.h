// Classes built from small member shapes for the property table and
// member query tests: each class names its superclasses, properties and
// events, and its generic description adds them when the class is built.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericEvent.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSPackageI.h"
#include "foundation/NamedPackageInfo.h"
#include "sim/TestDataType.h"
#include "tests/classes/ClassTestSupport.h"

namespace proptest {

using classtest::buildError;
using classtest::classOf;

struct PropShape {
    const char* name = nullptr;
    tesk::MemberAccess get = tesk::kPublicAccess;
    tesk::MemberAccess set = tesk::kPublicAccess;
    bool abstract = false;
    bool isStatic = false;
    const char* type = "w";
};

struct ClassShape {
    std::vector<std::string> superclasses = {};
    std::vector<PropShape> properties = {};
    std::vector<std::string> events = {};
};

inline std::map<std::string, ClassShape>& shapes()
{
    static std::map<std::string, ClassShape> all;
    return all;
}

inline tesk::COSGenericProp* makeProp(const PropShape& shape)
{
    auto* prop = tesk::COSGenericProp::createNewGenericProp(
        tesk::COSString(shape.name), tesk::COSNameID(shape.type), tesk::COSNameID());
    prop->setMemberGetAccess(shape.get);
    prop->setMemberSetAccess(shape.set);
    prop->setAbstract(shape.abstract);
    prop->setStatic(shape.isStatic);
    return prop;
}

inline void addMembers(tesk::COSGenericClass*, tesk::COSClass* cls, const tesk::COSClient*)
{
    // By full name: a description in a package answers its short name.
    const ClassShape& shape = shapes()[cls->getClassID().getText()];
    for (const std::string& name : shape.superclasses)
        cls->addSuperclass(tesk::COSNameID(name.c_str()), false, 0, true);
    for (const PropShape& property : shape.properties)
        cls->addProperty(makeProp(property));
    for (const std::string& event : shape.events)
        cls->addEvent(
            tesk::COSGenericEvent::createNewGenericEvent(tesk::COSString(event.c_str()), tesk::COSNameID()));
}

class PropertyTestBase : public classtest::ClassTestBase {
protected:
    void SetUp() override
    {
        ClassTestBase::SetUp();
        tesk::COSTypeRepository::addGlobalType(new tesk::sim::TestDataType("w"));
        tesk::COSTypeRepository::addGlobalType(new tesk::sim::TestDataType("v"));
        // For classes named by their package: the errors name them in full.
        tesk::COSPackageI::iaddPackage(new tesk::NamedPackageInfo("pk"));
    }

    static tesk::COSGenericClass* define(const char* name, ClassShape shape)
    {
        shapes()[name] = std::move(shape);
        return tesk::COSGenericClass::createNewGenericClass(tesk::COSString(name), &addMembers);
    }

    /// The name of the class that defines the meta object, empty for null.
    static std::string ownerOf(tesk::COSInterface* member)
    {
        tesk::COSClassI* owner = member ? tesk::COSClassI::igetClassOfMember(member) : nullptr;
        return owner ? owner->getName() : "";
    }
};

} // namespace proptest
