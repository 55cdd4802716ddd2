// A member's meta object owns the description it carries: when the class goes, so do its
// property, method, event and enumeration descriptions, each exactly once.
#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSTypeRepository.h>

#include "foundation/COSContextI.h"
#include "foundation/COSGenericEnumI.h"
#include "foundation/COSGenericEventI.h"
#include "foundation/COSGenericMethodI.h"
#include "foundation/COSGenericPropI.h"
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
        COSString("Owner"), [](COSGenericClass*, COSClass* cls, COSClient const*) {
            cls->addProperty(new CountedProp);
            cls->addMethod(new CountedMethod);
            cls->addEvent(new CountedEvent);
            cls->addEnumeration(new CountedEnum);
        });
    COSNameID const owner("Owner");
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

} // namespace
