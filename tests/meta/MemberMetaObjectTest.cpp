// A member's meta object owns the description it carries: when the class goes, so do its
// property, method, event and enumeration descriptions, each exactly once.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericEnumI.h"
#include "foundation/COSGenericEventI.h"
#include "foundation/COSGenericMethodI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/TestDataType.h"

namespace {

using namespace tesk;

struct Deletions {
    int property = 0, method = 0, event = 0, enumeration = 0;
};
Deletions deletions;

class CountedProp : public COSGenericPropI {
public:
    CountedProp()
        : COSGenericPropI(COSString("p"), COSNameID("w"), COSNameID())
    {
    }
    ~CountedProp() override { ++deletions.property; }
};

class CountedMethod : public COSGenericMethodI {
public:
    CountedMethod()
        : COSGenericMethodI(COSString("m"), nullptr, nullptr)
    {
    }
    ~CountedMethod() override { ++deletions.method; }
};

class CountedEvent : public COSGenericEventI {
public:
    CountedEvent()
        : COSGenericEventI(COSString("e"), COSNameID())
    {
    }
    ~CountedEvent() override { ++deletions.event; }
};

class CountedEnum : public COSGenericEnumI {
public:
    CountedEnum()
        : COSGenericEnumI(COSString("Red"))
    {
    }
    ~CountedEnum() override { ++deletions.enumeration; }
};

TEST(MemberMetaObjects, DeleteTheirDescriptionsWhenTheClassGoes)
{
    COSContextI::igetThreadContext();
    COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
    COSGenericClass::createNewGenericClass(
        COSString("Owner"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            cls->addProperty(new CountedProp);
            cls->addMethod(new CountedMethod);
            cls->addEvent(new CountedEvent);
            cls->addEnumeration(new CountedEnum);
        });
    const COSNameID owner("Owner");
    try {
        COSClass::getClass(owner)->isSealed();
    } catch (const std::exception&) {
        // Whether the rest of the build succeeds is not this test's concern.
    }
    if (COSClass::getClass(owner))
        COSClass::removeGlobalClass(owner);

    EXPECT_EQ(deletions.property, 1);
    EXPECT_EQ(deletions.method, 1);
    EXPECT_EQ(deletions.event, 1);
    EXPECT_EQ(deletions.enumeration, 1);
}

class UnlockedMethod : public COSGenericMethodI {
public:
    UnlockedMethod()
        : COSGenericMethodI(COSString("free"), nullptr, nullptr)
    {
    }
    bool isLocked() const override { return false; }
};

TEST(MemberMetaObjects, AMethodsMetaObjectMayGoOnceTheMethodIsNotLocked)
{
    COSContextI::igetThreadContext();
    COSGenericClass::createNewGenericClass(
        COSString("Tools"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            cls->addMethod(new COSGenericMethodI(COSString("held"), nullptr, nullptr));
            cls->addMethod(new UnlockedMethod);
        });
    COSClassI* tools = COSClassI::igetClass(COSNameID("Tools"), false);
    ASSERT_NE(tools, nullptr);
    tools->checkClass(true);
    COSClassInfo* methodMeta = COSClassI::igetClass(getSchemaMethodClassID(), false)->getInfo();

    std::map<std::string, bool> okToDestroy;
    for (COSIterator methods = tools->getMethods(); methods.hasMoreElements();) {
        COSInterfacePtr meta = methods.nextElement();
        COSMethodInfo* method = cosiToMethod(meta);
        okToDestroy[method->getName()] = methodMeta->isOkToDestroy(nullptr, meta);
    }
    EXPECT_FALSE(okToDestroy.at("held"));
    EXPECT_TRUE(okToDestroy.at("free"));
    // A meta object whose method is gone may go as well.
    EXPECT_TRUE(methodMeta->isOkToDestroy(nullptr, nullptr));
}

} // namespace
