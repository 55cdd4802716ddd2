// A property reaches only objects of its own class and of that class's subclasses: a property of
// any other class is refused before a slot is read or written.
#include <gtest/gtest.h>

#include <string>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>

#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "sim/TestDataType.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace tesk {
namespace {

using testsupport::expectError;

void addProps(COSClass* cls, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        cls->addProperty(COSGenericProp::createNewGenericProp(COSString(name), COSNameID("w"), COSNameID()));
}

// Tank (handle): a b c. Crate (value): x. Tanker, a subclass of Tank: d.
void addTankProps(COSGenericClass*, COSClass* cls, const COSClient*)
{
    addProps(cls, { "a", "b", "c" });
}
void addCrateProps(COSGenericClass*, COSClass* cls, const COSClient*)
{
    addProps(cls, { "x" });
}
void addTankerProps(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("Tank"), false, 0, true);
    addProps(cls, { "d" });
}

COSClassI* classNamed(const char* name)
{
    COSClassI* cls = COSClassI::igetClass(COSNameID(name), false);
    cls->checkClass(true);
    return cls;
}

class ForeignPropertyTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
        COSGenericClass::createNewGenericClass(COSString("Tank"), &addTankProps)->setHandleClass(true);
        COSGenericClass::createNewGenericClass(COSString("Crate"), &addCrateProps);
        COSGenericClass::createNewGenericClass(COSString("Tanker"), &addTankerProps);
    }

    static COSInterfacePtr propertyOf(const char* className, const char* name)
    {
        return classNamed(className)->getProperty(COSNameID(name));
    }

    /// An object whose own properties hold 1, 2, 3, ... in their order.
    static COSInterfacePtr filled(const char* className, std::initializer_list<const char*> names)
    {
        COSInterfacePtr object = classNamed(className)->createInstance();
        std::uint64_t value = 1;
        for (const char* name : names)
            object->set(nullptr, object->getProperty(COSNameID(name)), COSValue::fromWord(value++));
        return object;
    }

    static std::uint64_t read(COSInterface* object, const char* name)
    {
        COSInterfacePtr property = object->getProperty(COSNameID(name));
        const COSValue value = object->get(nullptr, property);
        object->release(nullptr, property, value);
        return value.word();
    }
};

TEST_F(ForeignPropertyTest, APropertyOfAnotherClassIsRefusedAndTheSlotsKeepTheirValues)
{
    struct Case {
        const char* objectClass;
        std::initializer_list<const char*> ownNames;
        const char* propertyClass;
        const char* property;
        const char* message;
    };
    const Case cases[] = {
        // A value object's property on a handle object, and the other way round.
        { "Tank", { "a", "b", "c" }, "Crate", "x", "No public property 'x' exists for class 'Tank'." },
        { "Crate", { "x" }, "Tank", "c", "No public property 'c' exists for class 'Crate'." },
        // A subclass's property lies beyond the data of a superclass's object.
        { "Tank", { "a", "b", "c" }, "Tanker", "d", "No public property 'd' exists for class 'Tank'." },
    };
    const std::string id = InvalidPropertyNameMsgException::Key().getName();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.objectClass) + " with " + c.propertyClass + "." + c.property);
        COSInterfacePtr object = filled(c.objectClass, c.ownNames);
        COSInterfacePtr foreign = propertyOf(c.propertyClass, c.property);

        expectError<InvalidPropertyNameMsgException>(
            id, c.message, [&] { object->set(nullptr, foreign, COSValue::fromWord(99)); });
        expectError<InvalidPropertyNameMsgException>(
            id, c.message, [&] { (void)object->get(nullptr, foreign); });
        expectError<InvalidPropertyNameMsgException>(
            id, c.message, [&] { object->release(nullptr, foreign, COSValue::fromWord(99)); });

        std::uint64_t expected = 1;
        for (const char* name : c.ownNames)
            EXPECT_EQ(read(object, name), expected++) << name;
    }
}

TEST_F(ForeignPropertyTest, ASuperclassPropertyStillReachesTheSubclassObject)
{
    COSInterfacePtr tanker = filled("Tanker", { "d" });
    COSInterfacePtr inherited = propertyOf("Tank", "b");
    tanker->set(nullptr, inherited, COSValue::fromWord(7));
    EXPECT_EQ(tanker->get(nullptr, inherited).word(), 7u);
    EXPECT_EQ(read(tanker, "d"), 1u);
}

} // namespace
} // namespace tesk
