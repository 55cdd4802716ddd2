// The default answers of the public interfaces: class definitions, the
// meta-class base, event descriptions and event data, the class object's
// defaults and its addEvent from plain values, and the custom meta data mixin.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <tesk/BasicEventInfo.h>
#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSEventData.h>
#include <tesk/COSEventInfo.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMsgException.h>
#include <tesk/MetaClassBase.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "platform/sim/vqsim.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using namespace tesk;

// A definition that overrides only what has no default, and its connectivity.
class MinimalClassInfo : public COSClassInfo {
public:
    explicit MinimalClassInfo(COSConnectivity connectivity = kNoConnectivity)
        : connectivity_(connectivity)
    {
    }

    const char* getName() const override { return "Minimal"; }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
    COSConnectivity getConnectivity() const override { return connectivity_; }

private:
    COSConnectivity connectivity_;
};

TEST(ClassInfoDefaults, AnswerForWhatADefinitionLeavesOut)
{
    MinimalClassInfo info;
    EXPECT_TRUE(info.isConstructedOnLoad());
    EXPECT_TRUE(info.isLocked());
    EXPECT_TRUE(info.areChildrenSaved());
    EXPECT_TRUE(info.isDestructible());
    EXPECT_TRUE(info.isOkToDestroy(nullptr, nullptr));
    EXPECT_EQ(info.getArrayNature(), 0);
    EXPECT_EQ(info.getAccess(), kPublicClassAccess);
    EXPECT_EQ(info.getConnectAccess(), kPublicAccess);
    EXPECT_EQ(info.getDescription(), nullptr);
    EXPECT_EQ(info.getDetailedDescription(), nullptr);
    EXPECT_EQ(info.getCustomConnector(), nullptr);
    EXPECT_EQ(info.getModule(), nullptr);
    EXPECT_FALSE(info.isHandleCompatible());
    EXPECT_FALSE(info.isEnumeration());
    EXPECT_FALSE(info.canOtherClassContainThisClass(COSNameID("Other")));
    EXPECT_FALSE(info.canThisClassContainOtherClass(COSNameID("Other")));
    EXPECT_FALSE(info.getChildrenOfInstance(nullptr).hasMoreElements());

    // No custom save: the value and the type stay as they were.
    COSValue value = COSValue::fromInt(7);
    COSDataTypePtr type;
    EXPECT_FALSE(info.customSave(nullptr, value, type));
    EXPECT_EQ(value, COSValue::fromInt(7));
    EXPECT_EQ(type, nullptr);
}

TEST(ClassInfoDefaults, InstanceLeafFollowsTheOverriddenConnectivity)
{
    const struct {
        int connectivity;
        bool leaf;
    } cases[] = { { 0, true }, { 1, false }, { 2, true }, { 3, false }, { 4, false }, { -1, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.connectivity);
        MinimalClassInfo info(static_cast<COSConnectivity>(c.connectivity));
        EXPECT_EQ(info.isInstanceLeaf(), c.leaf);
    }
}

TEST(ClassInfoDefaults, DefinitionsLiveOnTheUtilitiesAllocator)
{
    long before = utsim::liveBlocks();
    auto* info = new MinimalClassInfo();
    EXPECT_EQ(utsim::liveBlocks(), before + 1);
    delete static_cast<COSClassInfo*>(info);
    EXPECT_EQ(utsim::liveBlocks(), before);

    utsim::failAllocationAfter(1);
    EXPECT_THROW(new MinimalClassInfo(), COSOutOfMemoryException);
    utsim::failAllocationAfter(0);
}

class TestMetaClass : public MetaClassBase {
public:
    const char* getName() const override { return "TestMeta"; }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
};

TEST(MetaClassBaseDefaults, TreeOfHandlesNotSavedWithChildren)
{
    TestMetaClass info;
    EXPECT_FALSE(info.areChildrenSaved());
    EXPECT_TRUE(info.isHandleClass());
    EXPECT_EQ(info.getConnectivity(), kTreeConnectivity);
    // isInstanceLeaf asks the overridden connectivity.
    EXPECT_FALSE(info.isInstanceLeaf());
    // What it does not override stays the plain default.
    EXPECT_TRUE(info.isLocked());
    EXPECT_TRUE(info.isConstructedOnLoad());
}

TEST(BasicEventInfoTest, NullTextsStayAbsentAndLevelsKeepTheirRoles)
{
    COSNameID dataClass("event.EventData");
    BasicEventInfo info("Changed", nullptr, nullptr, dataClass, kPrivateAccess, kProtectedAccess);

    EXPECT_STREQ(info.getName(), "Changed");
    EXPECT_EQ(info.getDescription(), nullptr);
    EXPECT_EQ(info.getDetailedDescription(), nullptr);
    EXPECT_TRUE(info.isVisible());
    EXPECT_FALSE(info.isDestructible());
    EXPECT_EQ(info.getEventDataClass(), dataClass);
    EXPECT_EQ(info.getSendAccess(), kPrivateAccess);
    EXPECT_EQ(info.getListenAccess(), kProtectedAccess);
    EXPECT_EQ(info.getExtendedSendAccess(), ExtendedMemberAccess(kPrivateAccess));
    EXPECT_EQ(info.getExtendedListenAccess(), ExtendedMemberAccess(kProtectedAccess));
}

TEST(BasicEventInfoTest, KeepsItsOwnCopiesOfTheTexts)
{
    char name[] = "Moved";
    char description[] = "short";
    char detail[] = "long";
    BasicEventInfo info(name, description, detail, COSNameID(), kPublicAccess, kPublicAccess);
    std::strcpy(name, "xxxxx");
    std::strcpy(description, "xxxxx");
    std::strcpy(detail, "xxxx");
    EXPECT_STREQ(info.getName(), "Moved");
    EXPECT_STREQ(info.getDescription(), "short");
    EXPECT_STREQ(info.getDetailedDescription(), "long");
    EXPECT_TRUE(info.getEventDataClass().isEmpty());
}

// A class object that answers everything trivially and keeps the events it is given.
class FakeClass : public COSClass {
public:
    ~FakeClass() override
    {
        for (COSEventInfo* event : events)
            delete event;
    }

    std::vector<COSEventInfo*> events;
    bool refuseEvents = false;

    // Owns the description from the call on, as a class does.
    void addEvent(COSEventInfo* description) override
    {
        if (refuseEvents) {
            if (description->isDestructible())
                delete description;
            throw std::runtime_error("refused");
        }
        events.push_back(description);
    }
    using COSClass::addEvent;

    COSInterfacePtr getInstanceInterface() override { return nullptr; }
    COSCustomConnector* getCustomConnector() override { return nullptr; }
    void allocateInstance(COSInterfacePtr) override { }
    void deallocateInstance(COSInterface*) override { }
    void callConstructor(COSConstructorInfo&) override { }
    void callDefaultConstructor(COSInterfacePtr) override { }
    void callSuperclassConstructors(COSInterfacePtr, int, COSConstructorInfo*, bool) override { }
    void activateInstance(COSInterfacePtr) override { }
    COSInterfacePtr createInstance() override { return nullptr; }
    const char* getName() const override { return "Fake"; }
    const char* getDescription() const override { return nullptr; }
    const char* getDetailedDescription() const override { return nullptr; }
    ClassAccess getAccess() const override { return kPublicClassAccess; }
    bool isHidden() override { return false; }
    bool isPropertyNameReservedByThisClass(const char*) const override { return false; }
    bool canOtherClassContainThisClass(const COSNameID&) const override { return false; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return false; }
    bool isOkToDestroy(const COSClient*, COSInterface*) override { return true; }
    void destroyInstance(COSInterfacePtr) override { }
    bool isAbstract() override { return false; }
    bool isSealed() override { return false; }
    bool isPropertyTruncationAllowed() override { return false; }
    bool arePropertiesCaseInsensitive() override { return false; }
    bool isConstructedOnLoad() override { return true; }
    bool isInstanceLeaf() const override { return true; }
    bool isDestructible() const override { return true; }
    bool isLocked() const override { return false; }
    MemberAccess getConnectAccess() const override { return kPublicAccess; }
    COSConnectivity getConnectivity() const override { return kNoConnectivity; }
    bool areChildrenSaved() override { return true; }
    bool isHandleClass() override { return false; }
    COSNameID getClassID() const override { return COSNameID("Fake"); }
    COSClassInfo* getInfo() const override { return nullptr; }
    Enumeration<COSNameID> getSuperclasses() override { return {}; }
    Enumeration<COSNameID> getInferiorClasses() override { return {}; }
    bool isDerivedFrom(const COSNameID&) override { return false; }
    int getDistanceToOtherClass(const COSNameID&) override { return -1; }
    COSPackage* getPackage() const override { return nullptr; }
    COSMethodList* getConstructor() override { return nullptr; }
    COSInterfacePtr getProperty(const COSNameID&) override { return nullptr; }
    COSMethodList* getMethod(const COSNameID&) override { return nullptr; }
    COSMethodList* getAnyMethod(const COSNameID&) override { return nullptr; }
    COSMethodList* getAnyProtectedMethod(const COSNameID&) override { return nullptr; }
    COSMethodList* getAnyPublicMethod(const COSNameID&) override { return nullptr; }
    COSInterfacePtr getEvent(const COSNameID&) override { return nullptr; }
    COSInterfacePtr getEnumeration(const COSNameID&) override { return nullptr; }
    COSIterator getProperties() override { return {}; }
    COSIterator getMethods() override { return {}; }
    COSIterator getEvents() override { return {}; }
    COSIterator getEnumerations() override { return {}; }
    void applyToAllProperties(COSVisitor<COSPropInfo*>*) override { }
    void applyToAllProperties(COSVisitor<COSInterface*>*) override { }
    void applyToAllMethods(COSVisitor<COSMethodInfo*>*) override { }
    void applyToAllMethods(COSVisitor<COSInterface*>*) override { }
    void applyToAllEvents(COSVisitor<COSEventInfo*>*) override { }
    void applyToAllEvents(COSVisitor<COSInterface*>*) override { }
    void updateClass() override { }
    void addSuperclass(const COSNameID&, bool, int, bool) override { }
    void addProperty(COSPropInfo*) override { }
    void addMethod(COSMethodInfo*) override { }
    void addDOVRIKCodeMethod(const COSNameID&, MemberAccess, bool) override { }
    void addDOVRIKCodeStaticMethod(const COSNameID&, MemberAccess, bool) override { }
    void addEnumeration(COSEnumInfo*) override { }
    void addAllowedSubclass(const COSNameID&) override { }
    const char* getEnumNameFromValue(const vqArray_tag*, unsigned long) override { return "[]"; }
    COSNameID getEnumIDFromValue(const vqArray_tag*, unsigned long) override { return {}; }
    bool areClassFunctionsAllowed() override { return false; }
    std::vector<COSNameID> getAllPropertiesMatchingPrefix(const char*) override { return {}; }
    Enumeration<COSInterface*> getChildrenOfInstance(COSInterface*) override { return {}; }
};

TEST(ClassDefaults, CheckClassAnswersItselfAndKindsAreFalse)
{
    FakeClass cls;
    COSClass& asClass = cls;
    EXPECT_EQ(asClass.checkClass(true), &cls);
    EXPECT_EQ(asClass.checkClass(false), &cls);
    EXPECT_FALSE(asClass.isHandleCompatible());
    EXPECT_FALSE(asClass.isEnumeration());
}

TEST(ClassAddEvent, HandsTheClassABasicDescriptionOfThePlainValues)
{
    FakeClass cls;
    COSNameID name("Moved");
    COSNameID dataClass("event.EventData");
    cls.addEvent(name, kPrivateAccess, kProtectedAccess, dataClass, nullptr, "detail");

    ASSERT_EQ(cls.events.size(), 1u);
    COSEventInfo* event = cls.events[0];
    EXPECT_NE(dynamic_cast<BasicEventInfo*>(event), nullptr);
    EXPECT_TRUE(event->isDestructible()) << "the class's to free";
    EXPECT_STREQ(event->getName(), "Moved");
    EXPECT_NE(event->getName(), name.getText());
    EXPECT_EQ(event->getDescription(), nullptr);
    EXPECT_STREQ(event->getDetailedDescription(), "detail");
    EXPECT_EQ(event->getSendAccess(), kPrivateAccess);
    EXPECT_EQ(event->getListenAccess(), kProtectedAccess);
    EXPECT_EQ(event->getEventDataClass(), dataClass);
    EXPECT_EQ(event->getExtendedSendAccess(), ExtendedMemberAccess(kPrivateAccess));
}

TEST(ClassAddEvent, OutOfMemoryAtAnyStepFreesWhatItMade)
{
    FakeClass cls;
    COSNameID name("Moved");
    COSNameID dataClass("event.EventData");
    // The fake's own table has its room, so that only the library's allocations fail.
    cls.events.reserve(1);
    // Fail the first allocation, then the second, ... until addEvent gets through.
    for (long failing = 1;; ++failing) {
        SCOPED_TRACE(failing);
        long before = utsim::liveBlocks();
        utsim::failAllocationAfter(failing);
        try {
            cls.addEvent(name, kPublicAccess, kPublicAccess, dataClass, "short", "long");
            utsim::failAllocationAfter(0);
            ASSERT_GT(failing, 1) << "addEvent made nothing from the allocator";
            break;
        } catch (const COSOutOfMemoryException&) {
            utsim::failAllocationAfter(0);
            EXPECT_EQ(utsim::liveBlocks(), before);
            EXPECT_TRUE(cls.events.empty());
        }
        ASSERT_LT(failing, 20) << "addEvent never got through";
    }
    EXPECT_EQ(cls.events.size(), 1u);
}

TEST(ClassAddEvent, ARefusingClassPassesItsErrorOnAndLeaksNothing)
{
    FakeClass cls;
    cls.refuseEvents = true;
    COSNameID name("Moved");
    long before = utsim::liveBlocks();
    EXPECT_THROW(
        cls.addEvent(name, kPublicAccess, kPublicAccess, COSNameID(), "d", "dd"), std::runtime_error);
    EXPECT_EQ(utsim::liveBlocks(), before);
}

// Events added by plain values to a class of the system, for the tests of what becomes of their
// descriptions.
struct EventsToAdd {
    static inline int count = 1;
};

void addPlainEvents(COSGenericClass*, COSClass* cls, const COSClient*)
{
    for (int i = 0; i < EventsToAdd::count; ++i)
        cls->addEvent(COSNameID("Moved"), kPublicAccess, kPublicAccess, COSNameID(), "moved", "it moved");
}

class ClassAddEventOnAClass : public testsupport::RegistryTest { };

// The description addEvent makes is nobody else's: it goes with the class, also when the class's
// build refuses it as a duplicate. A first round interns the names, which stay.
TEST_F(ClassAddEventOnAClass, TheDescriptionGoesWithTheClass)
{
    for (int count : { 1, 2 }) {
        SCOPED_TRACE(count == 1 ? "one event" : "a duplicate event");
        EventsToAdd::count = count;
        for (int round = 0; round < 2; ++round) {
            const long before = utsim::liveBlocks();
            COSGenericClass::createNewGenericClass(COSString("EventOwner"), &addPlainEvents);
            COSClass* cls = COSClass::getClass(COSNameID("EventOwner"));
            ASSERT_NE(cls, nullptr);
            if (count == 1)
                EXPECT_TRUE(cls->getEvent(COSNameID("Moved")));
            else
                EXPECT_THROW(cls->checkClass(true), DuplicateEventMsgException);
            COSClass::removeGlobalClass(COSNameID("EventOwner"));
            EXPECT_EQ(COSClass::getClass(COSNameID("EventOwner")), nullptr);
            if (round == 1) {
                EXPECT_EQ(utsim::liveBlocks(), before) << "blocks left by a class that came and went";
            }
        }
    }
}

// Failing part way, on any allocation, neither loses the description nor frees it twice.
TEST_F(ClassAddEventOnAClass, AFailedAddLosesNothing)
{
    testsupport::sweepAllocationFailures({ "addEvent by plain values",
        [] {
            EventsToAdd::count = 0;
            COSGenericClass::createNewGenericClass(COSString("EventSweep"), &addPlainEvents);
            COSClass::getClass(COSNameID("EventSweep"))->checkClass(true);
        },
        [] {
            COSClass::getClass(COSNameID("EventSweep"))
                ->addEvent(
                    COSNameID("Moved"), kPublicAccess, kPublicAccess, COSNameID(), "moved", "it moved");
        },
        [](bool) {
            // The class takes what it holds along; what a failure lost, the leak checker sees.
            COSClass::removeGlobalClass(COSNameID("EventSweep"));
            return std::string();
        } });
}

class TestEventData : public COSEventData {
public:
    COSNameID getEventID() const override { return {}; }
    COSInterfacePtr getSource() const override { return nullptr; }
    COSEventData* copy() const override { return new TestEventData(); }
    void destroy() override { delete this; }
    vqArray_tag* getUserData() override { return vqsim::dbl(1.0); }
};

TEST(EventDataDefaults, ReleaseUserDataDestroysTheArray)
{
    TestEventData data;
    long before = vqsim::liveArrays();
    vqArray_tag* userData = data.getUserData();
    ASSERT_EQ(vqsim::liveArrays(), before + 1);
    data.releaseUserData(userData);
    EXPECT_EQ(vqsim::liveArrays(), before);
    data.releaseUserData(nullptr);
}

class UsesCustomMetaData : public COSUseCustomMetaData { };

TEST(CustomMetaDataDefaults, TheMetaClassIsMetaClass)
{
    UsesCustomMetaData user;
    EXPECT_EQ(user.getMetaClassClassID(), COSNameID("meta.class"));
}

} // namespace
