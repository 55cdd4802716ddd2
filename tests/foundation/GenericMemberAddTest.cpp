// Members added to a class defined by calls: the meta objects that carry
// them, and the slots the class description gives its properties.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fl/except.h>
#include <tesk/COSClass.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSGenericEnum.h>
#include <tesk/COSGenericEvent.h>
#include <tesk/COSGenericMethod.h>
#include <tesk/COSGenericProp.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>

#include "foundation/COSContextI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/COSGenericEnumI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/TestDataType.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;

/// What one property looked like once the class was laid out.
struct Slot {
    std::string name;
    std::int32_t offset;
    MemberAccess setAccess;
    COSNameID definingClass;
};

/// The meta objects of one member list and the descriptions they carry.
struct Listed {
    COSNameID metaClass;
    void* data;
};

std::vector<Listed> listOf(COSIterator members, const COSNameID& dataClass)
{
    std::vector<Listed> listed;
    while (members.hasMoreElements()) {
        COSInterfacePtr member = members.nextElement();
        listed.push_back({ member->getClass()->getClassID(), member->getData(dataClass) });
    }
    return listed;
}

/// Takes each member description out of its meta object and deletes it, so
/// that the descriptions go whatever the meta-classes do with their data.
template <class Description>
void takeBack(COSIterator members, const COSNameID& dataClass)
{
    while (members.hasMoreElements()) {
        COSInterfacePtr member = members.nextElement();
        delete static_cast<Description*>(member->getData(dataClass));
        member->setData(dataClass, nullptr);
    }
}

/// A generic class whose own members the test gives as a function, and
/// which records the layout before the rest of the class is built.
class ProbeClass : public COSGenericClassI {
public:
    ProbeClass(const char* name, Initializer initializer)
        : COSGenericClassI(COSString(name), initializer)
    {
    }
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        COSGenericClassI::initializeClass(cls, client);
        dataSize = getInstanceDataSize();
        destroyPropertyAndEnumData();
        setPropertiesUninitialized();
        for (COSIterator members = cls->getProperties(); members.hasMoreElements();) {
            auto* property = static_cast<COSGenericPropI*>(cosiToProp(members.nextElement()));
            slots.push_back({ property->getName(), property->getOffset(), property->getMemberSetAccess(),
                property->getDefiningClass() });
        }
        properties = listOf(cls->getProperties(), getSchemaPropertyClassID());
        methods = listOf(cls->getMethods(), getSchemaMethodClassID());
        events = listOf(cls->getEvents(), getSchemaEventClassID());
        enumerations = listOf(cls->getEnumerations(), getSchemaEnumerationClassID());
        takeBack<COSPropInfo>(cls->getProperties(), getSchemaPropertyClassID());
        takeBack<COSMethodInfo>(cls->getMethods(), getSchemaMethodClassID());
        takeBack<COSEventInfo>(cls->getEvents(), getSchemaEventClassID());
        takeBack<COSEnumInfo>(cls->getEnumerations(), getSchemaEnumerationClassID());
    }

    static inline std::int32_t dataSize = -1;
    static inline std::vector<Slot> slots;
    static inline std::vector<Listed> properties, methods, events, enumerations;
    static inline std::vector<void*> added;
};

/// The member-data hooks as the class description calls them, in order.
std::vector<std::string> hookCalls;

class HookedProp : public COSGenericPropI {
public:
    HookedProp()
        : COSGenericPropI(COSString("hooked"), COSNameID("w"), COSNameID())
    {
    }
    void destroyData() override { hookCalls.push_back("prop destroyData"); }
    void setUninitialized() override { hookCalls.push_back("prop setUninitialized"); }
};

class HookedEnum : public COSGenericEnumI {
public:
    HookedEnum()
        : COSGenericEnumI(COSString("Hooked"))
    {
    }
    void destroyData() override { hookCalls.push_back("enum destroyData"); }
    void setUninitialized() override { hookCalls.push_back("enum setUninitialized"); }
};

COSGenericProp* prop(const char* name)
{
    auto* property = COSGenericProp::createNewGenericProp(COSString(name), COSNameID("w"), COSNameID());
    ProbeClass::added.push_back(static_cast<COSPropInfo*>(property));
    return property;
}

class GenericMemberAddTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestDataType("w"));
    }

    /// Builds the class; the member tables may not take members yet, so a
    /// build that fails after the layout is not this test's concern.
    static void build(const char* name, COSGenericClass::Initializer initializer)
    {
        build(new ProbeClass(name, initializer));
    }
    static void build(COSGenericClassI* description)
    {
        const COSNameID name(description->getName());
        COSGenericClassI::registerClass(description);
        try {
            COSClass::getClass(name)->isSealed();
        } catch (const std::exception&) {
        }
    }
};

TEST_F(GenericMemberAddTest, StoredPropertiesGetSlotsInListOrder)
{
    build("Laid", [](COSGenericClass*, COSClass* cls, const COSClient*) {
        cls->addProperty(prop("p"));
        COSGenericProp* s = prop("s");
        s->setStatic(true);
        cls->addProperty(s);
        COSGenericProp* d = prop("d");
        d->setDependent(true);
        cls->addProperty(d);
        cls->addProperty(prop("q"));
    });
    EXPECT_EQ(ProbeClass::dataSize, 16);
    ASSERT_EQ(ProbeClass::slots.size(), 4u);
    const COSNameID laid("Laid");
    EXPECT_EQ(ProbeClass::slots[0].offset, 0);
    EXPECT_EQ(ProbeClass::slots[3].name, "q");
    EXPECT_EQ(ProbeClass::slots[3].offset, 8);
    EXPECT_EQ(ProbeClass::slots[1].setAccess, kNoAccess) << "a static property is set through no object";
    EXPECT_EQ(ProbeClass::slots[0].setAccess, kPublicAccess);
    for (const Slot& slot : ProbeClass::slots)
        EXPECT_EQ(slot.definingClass, laid) << slot.name;
}

TEST_F(GenericMemberAddTest, AllStaticClassHasAnEmptyBlock)
{
    build("AllStatic", [](COSGenericClass*, COSClass* cls, const COSClient*) {
        COSGenericProp* s = prop("s");
        s->setStatic(true);
        cls->addProperty(s);
    });
    EXPECT_EQ(ProbeClass::dataSize, 0);
}

TEST_F(GenericMemberAddTest, MemberDataHooksReachGenericPropertiesThenEnumerationMembers)
{
    hookCalls.clear();
    build("Hooked", [](COSGenericClass*, COSClass* cls, const COSClient*) {
        cls->addEnumeration(new HookedEnum());
        cls->addProperty(new HookedProp());
    });
    EXPECT_EQ(hookCalls,
        (std::vector<std::string> {
            "prop destroyData", "enum destroyData", "prop setUninitialized", "enum setUninitialized" }));
}

class FailingReleaseProp : public HookedProp {
public:
    void destroyData() override
    {
        HookedProp::destroyData();
        throwError<InvalidClassMsgException>("ReleaseFails");
    }
};

/// Its property fails to release its data; it logs its hooks around that.
class ReleaseFailureClass : public COSGenericClassI {
public:
    ReleaseFailureClass()
        : COSGenericClassI(COSString("ReleaseFails"), [](COSGenericClass*, COSClass* cls, const COSClient*) {
            cls->addProperty(new FailingReleaseProp());
            cls->addEnumeration(new HookedEnum());
        })
    {
    }
    void preDestroyProperty() override { hookCalls.push_back("pre"); }
    void postDestroyProperty() override { hookCalls.push_back(isLocked() ? "post, locked" : "post, open"); }
    void initializeClass(COSClass* cls, const COSClient* client) override
    {
        COSGenericClassI::initializeClass(cls, client);
        try {
            destroyPropertyAndEnumData();
        } catch (const InvalidClassMsgException&) {
            hookCalls.push_back("raised");
        }
        hookCalls.push_back(isLocked() ? "locked" : "open");
        takeBack<COSPropInfo>(cls->getProperties(), getSchemaPropertyClassID());
        takeBack<COSEnumInfo>(cls->getEnumerations(), getSchemaEnumerationClassID());
    }
};

// Guards the post hook being skipped when a member's release raises.
TEST_F(GenericMemberAddTest, PostHookRunsAndTheLockGoesWhenAMemberReleaseRaises)
{
    hookCalls.clear();
    build(new ReleaseFailureClass());
    EXPECT_EQ(hookCalls,
        (std::vector<std::string> { "pre", "prop destroyData", "post, locked", "raised", "open" }));
}

TEST_F(GenericMemberAddTest, EachMemberIsAMetaObjectHoldingItsDescription)
{
    static std::vector<void*> given;
    build("Members", [](COSGenericClass*, COSClass* cls, const COSClient*) {
        // Two properties of one name are both listed; the table reports them.
        cls->addProperty(prop("twin"));
        cls->addProperty(prop("twin"));
        auto* method = COSGenericMethod::createNewGenericMethod(COSString("m"), nullptr, nullptr);
        auto* event = COSGenericEvent::createNewGenericEvent(COSString("e"), COSNameID());
        auto* member = COSGenericEnum::createNewGenericEnum(COSString("Red"));
        cls->addMethod(method);
        cls->addEvent(event);
        cls->addEnumeration(member);
        given = { static_cast<COSMethodInfo*>(method), static_cast<COSEventInfo*>(event),
            static_cast<COSEnumInfo*>(member) };
    });
    ASSERT_EQ(ProbeClass::properties.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(ProbeClass::properties[i].metaClass, getSchemaPropertyClassID());
        EXPECT_EQ(ProbeClass::properties[i].data, ProbeClass::added[ProbeClass::added.size() - 2 + i]);
    }
    ASSERT_EQ(ProbeClass::methods.size(), 1u);
    EXPECT_EQ(ProbeClass::methods[0].metaClass, getSchemaMethodClassID());
    EXPECT_EQ(ProbeClass::methods[0].data, given[0]);
    ASSERT_EQ(ProbeClass::events.size(), 1u);
    EXPECT_EQ(ProbeClass::events[0].metaClass, getSchemaEventClassID());
    EXPECT_EQ(ProbeClass::events[0].data, given[1]);
    ASSERT_EQ(ProbeClass::enumerations.size(), 1u);
    EXPECT_EQ(ProbeClass::enumerations[0].metaClass, getSchemaEnumerationClassID());
    EXPECT_EQ(ProbeClass::enumerations[0].data, given[2]);
}

} // namespace

namespace {

/// A custom meta class whose objects stand for classes and whose property
/// class is the one the test names.
class CustomMeta : public COSCustomMetaClass {
public:
    CustomMeta(const char* name, const char* propertyClass)
        : name_(name)
        , propertyClass_(propertyClass)
    {
    }
    const char* getName() const override { return name_; }
    void initializeClass(COSClass* cls, const COSClient*) override
    {
        cls->addSuperclass(getSchemaClassClassID(), false, 0, true);
    }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    COSNameID getMetaPropertyClassID() const override { return COSNameID(propertyClass_); }

private:
    const char* name_;
    const char* propertyClass_;
};

/// A generic class represented by an object of the named meta class.
class CustomisedClass : public COSGenericClassI, public COSUseCustomMetaData {
public:
    CustomisedClass(const char* name, const char* metaClass, Initializer initializer)
        : COSGenericClassI(COSString(name), initializer)
        , metaClass_(metaClass)
    {
    }
    COSNameID getMetaClassClassID() const override { return COSNameID(metaClass_); }

private:
    const char* metaClass_;
};

/// The identifier of the error the last addProperty raised, "" for none.
std::string addPropertyError;
/// How often a TracedProp was made and freed.
int tracedPropsMade = 0;
int tracedPropsFreed = 0;

class TracedProp : public COSGenericPropI {
public:
    TracedProp()
        : COSGenericPropI(COSString("p"), COSNameID("w"), COSNameID())
    {
        ++tracedPropsMade;
    }
    ~TracedProp() override { ++tracedPropsFreed; }
};

void addOneProperty(COSGenericClass*, COSClass* cls, const COSClient*)
{
    try {
        // The class owns the description from the call on, also when it refuses it.
        cls->addProperty(new TracedProp);
        addPropertyError.clear();
        takeBack<COSPropInfo>(cls->getProperties(), getSchemaPropertyClassID());
    } catch (const fl::except::IUserException& error) {
        addPropertyError = error.GetID();
    }
}

TEST_F(GenericMemberAddTest, CustomPropertyClassMustExistAndDeriveFromMetaProperty)
{
    struct Case {
        const char* metaClass;
        const char* user;
        const char* propertyClass;
        std::string error;
    };
    COSGenericClass::createNewGenericClass(COSString("NotAProperty"), nullptr);
    const Case cases[] = {
        { "MetaA", "UserA", "NoSuchPropertyClass",
            component_DOVRIK::catalog_class::key_UndefinedCustomMetaClass("").getName() },
        { "MetaB", "UserB", "NotAProperty",
            component_DOVRIK::catalog_class::key_InvalidCustomMetaClass("", "").getName() },
        { "MetaC", "UserC", "meta.property", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.propertyClass);
        COSClass::addGlobalClass(new CustomMeta(c.metaClass, c.propertyClass));
        addPropertyError = "not called";
        tracedPropsFreed = 0;
        build(new CustomisedClass(c.user, c.metaClass, &addOneProperty));
        EXPECT_EQ(addPropertyError, c.error);
        // Freed once: by the class when it refused the description, by takeBack otherwise.
        EXPECT_EQ(tracedPropsFreed, 1);
    }
}

// Guards against a description lost when adding it fails half way: the class frees it, once.
TEST_F(GenericMemberAddTest, FailedAdditionFreesTheDescriptionOnEveryAllocation)
{
    build("Growing", nullptr);
    COSClass* cls = COSClass::getClass(COSNameID("Growing"));
    ASSERT_NE(cls, nullptr);
    long failures = 0;
    const bool added = testsupport::failEachAllocationInTurn(
        2000,
        [] {
            tracedPropsMade = 0;
            tracedPropsFreed = 0;
        },
        [&] { cls->addProperty(new TracedProp); },
        [&](long n) {
            ++failures;
            EXPECT_EQ(tracedPropsFreed, tracedPropsMade) << "allocation " << n;
        });
    ASSERT_TRUE(added);
    EXPECT_GT(failures, 1);
    EXPECT_EQ(tracedPropsFreed, 0) << "the accepted description stays the class's";
}

} // namespace
