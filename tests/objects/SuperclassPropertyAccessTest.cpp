// Code of a superclass reading and writing a property of an instance of its subclass: it passes
// only where it declares that property itself, abstract and exactly protected.
#include <gtest/gtest.h>

#include <string>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSClient.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "objects/COSInterfaceI.h"
#include "sim/TestDataType.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

void addProp(COSClass* cls, const char* name, MemberAccess get, MemberAccess set, bool abstract)
{
    COSGenericProp* prop = COSGenericProp::createNewGenericProp(COSString(name), COSNameID("w"), COSNameID());
    prop->setMemberGetAccess(get);
    prop->setMemberSetAccess(set);
    prop->setAbstract(abstract);
    cls->addProperty(prop);
}

// "Level" abstract and protected, "Seal" abstract with protected get and immutable set; nothing
// of "Valve". "Mark" is its own, protected.
void addVesselProps(COSGenericClass*, COSClass* cls, const COSClient*)
{
    addProp(cls, "Mark", kProtectedAccess, kProtectedAccess, false);
    addProp(cls, "Level", kProtectedAccess, kProtectedAccess, true);
    addProp(cls, "Seal", kProtectedAccess, kImmutableAccess, true);
}

void addTankProps(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("Vessel"), false, 0, true);
    addProp(cls, "Level", kProtectedAccess, kProtectedAccess, false);
    addProp(cls, "Seal", kProtectedAccess, kImmutableAccess, false);
    addProp(cls, "Valve", kProtectedAccess, kProtectedAccess, false);
}

class SuperclassPropertyAccessTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
        COSGenericClass::createNewGenericClass(COSString("Vessel"), &addVesselProps);
        COSGenericClass::createNewGenericClass(COSString("Tank"), &addTankProps);
        COSGenericClass::createNewGenericClass(COSString("Pump"), nullptr);
        vessel = COSClassI::igetClass(COSNameID("Vessel"), false);
        tank = COSClassI::igetClass(COSNameID("Tank"), false);
        pump = COSClassI::igetClass(COSNameID("Pump"), false);
        ASSERT_TRUE(vessel && tank && pump);
        ASSERT_TRUE(tank->isDerivedFrom(vessel->getClassID()));
        object = tank->createInstance();
        ASSERT_TRUE(object);
    }

    COSInterfacePtr prop(const char* name) { return tank->getProperty(COSNameID(name)); }
    COSInterfaceI* instance() { return static_cast<COSInterfaceI*>(static_cast<COSInterface*>(object)); }

    COSClassI* vessel = nullptr;
    COSClassI* tank = nullptr;
    COSClassI* pump = nullptr;
    COSInterfacePtr object;
};

TEST_F(SuperclassPropertyAccessTest, SuperclassCodePassesOnlyThroughItsAbstractProtectedDeclaration)
{
    struct Case {
        const char* property;
        COSClassI* caller;
        bool get;
        bool set;
    };
    const Case cases[] = {
        { "Level", vessel, true, true }, // protected here, abstract protected in the superclass
        { "Level", tank, true, true }, // the defining class itself
        { "Level", pump, false, false }, // unrelated code
        { "Seal", vessel, true, false }, // the superclass's set access is immutable, not protected
        { "Valve", vessel, false, false }, // the superclass does not declare it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " from " + c.caller->getName());
        const COSClient* client = c.caller->getClient();
        COSInterfacePtr property = prop(c.property);
        ASSERT_TRUE(property);
        instance()->isetDirect(nullptr, property, COSValue::fromWord(1));
        if (c.set)
            EXPECT_NO_THROW(object->set(client, property, COSValue::fromWord(2)));
        else
            EXPECT_THROW(object->set(client, property, COSValue::fromWord(2)), SetDeniedMsgException);
        if (c.get)
            EXPECT_EQ(c.set ? 2u : 1u, object->get(client, property).word());
        else
            EXPECT_THROW((void)object->get(client, property), GetDeniedMsgException);
    }
}

TEST_F(SuperclassPropertyAccessTest, RefusalNamesTheObjectsClassNotTheDefiningOne)
{
    namespace keys = component_DOVRIK::catalog_class;
    COSInterfacePtr mark = prop("Mark");
    ASSERT_TRUE(mark);
    ASSERT_EQ(vessel, COSClassI::igetClassOfMember(mark));
    expectError<SetDeniedMsgException>(keys::key_SetProhibited().getName(),
        "Setting the 'Mark' property of the 'Tank' class is not allowed.",
        [&] { object->set(nullptr, mark, COSValue::fromWord(1)); });
    expectError<GetDeniedMsgException>(keys::key_GetProhibited().getName(),
        "Getting the 'Mark' property of the 'Tank' class is not allowed.",
        [&] { (void)object->get(nullptr, mark); });
    // The defining class's own code reaches it on the subclass's instance.
    object->set(vessel->getClient(), mark, COSValue::fromWord(3));
    EXPECT_EQ(3u, object->get(vessel->getClient(), mark).word());
}

} // namespace
} // namespace tesk
