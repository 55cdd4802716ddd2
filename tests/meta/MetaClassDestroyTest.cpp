// Destroying a class's meta object on request: it stays while the class has subclasses, a lock
// or instances beyond those it holds itself, goes otherwise, and always goes for a removed class
// or one whose data is gone; a generic class gives back its member data on the way.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <tesk/COSClass.h>
#include <tesk/COSClassInfo.h>
#include <tesk/COSClient.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSGenericPropI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/TestArrayType.h"
#include "tests/meta/MetaObjectTestSupport.h"

namespace tesk {
namespace {

/// A generic property that counts how often the class gives back its member data.
class CountingProp : public COSGenericPropI {
public:
    CountingProp(const char* name, const char* type)
        : COSGenericPropI(COSString(name), COSNameID(type), COSNameID())
    {
    }
    void destroyData() override { ++destroyed; }
    void setUninitialized() override { ++uninitialized; }

    static inline int destroyed = 0;
    static inline int uninitialized = 0;
};

/// A class described by no generic description, locked or not.
class FixedInfo : public COSClassInfo {
public:
    FixedInfo(const char* name, bool locked)
        : name_(name)
        , locked_(locked)
    {
    }
    const char* getName() const override { return name_.c_str(); }
    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
    bool isLocked() const override { return locked_; }

private:
    std::string name_;
    bool locked_;
};

CountingProp* lastProp = nullptr;

void addCountingProp(COSClass* cls)
{
    lastProp = new CountingProp("Held", "objarr");
    cls->addProperty(lastProp);
}

class MetaClassDestroyTest : public metatest::MetaObjectTest {
protected:
    void SetUp() override
    {
        MetaObjectTest::SetUp();
        COSTypeRepository::addGlobalType(new sim::TestArrayType("objarr"));
        CountingProp::destroyed = 0;
        CountingProp::uninitialized = 0;
    }
};

/// What a state leaves alive until the destroy request has been answered.
struct Kept {
    COSClassI* cls = nullptr;
    COSInterfacePtr instance;
};

TEST_F(MetaClassDestroyTest, TheMetaObjectGoesOnRequestOnlyWhenNothingKeepsTheClass)
{
    struct State {
        const char* what;
        std::function<Kept()> make;
        bool destroyed;
        // How often the member data was given back.
        int released;
    };
    const State states[] = {
        { "a generic class without instances",
            [] {
                return Kept { metatest::defineClass("Free", &addCountingProp), {} };
            },
            true, 1 },
        { "a live instance",
            [] {
                COSClassI* cls = metatest::defineClass("Used", &addCountingProp);
                return Kept { cls, cls->createInstance() };
            },
            false, 0 },
        { "a subclass",
            [] {
                COSClassI* cls = metatest::defineClass("Parent", &addCountingProp);
                metatest::defineClass(
                    "Child", [](COSClass* c) { c->addSuperclass(COSNameID("Parent"), false, 0, true); });
                return Kept { cls, {} };
            },
            false, 0 },
        { "a lock",
            [] {
                COSClass::addGlobalClass(new FixedInfo("Locked", true));
                return Kept { COSClassI::igetClass(COSNameID("Locked"), false), {} };
            },
            false, 0 },
        { "a class of no generic description",
            [] {
                COSClass::addGlobalClass(new FixedInfo("Fixed", false));
                return Kept { COSClassI::igetClass(COSNameID("Fixed"), false), {} };
            },
            true, 0 },
        { "instances held by the class itself",
            [] {
                COSClassI* cls = metatest::defineClass("Keeper", &addCountingProp);
                vqArray_tag* own = omCreateTESKMatrix(1, 1, cls->getClassID());
                omSetArrayElement(own, 0, cls->createInstance());
                lastProp->setFactoryDefault(COSValue(own));
                return Kept { cls, {} };
            },
            true, 1 },
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.what);
        CountingProp::destroyed = 0;
        Kept kept = state.make();
        ASSERT_NE(kept.cls, nullptr);
        COSInterfacePtr meta = kept.cls->getMetaObject();
        meta->destroy(COSGetSystemClient());
        EXPECT_EQ(meta->isDestroyed(), state.destroyed);
        EXPECT_EQ(CountingProp::destroyed, state.released);
        EXPECT_EQ(CountingProp::uninitialized, 0);
    }
}

TEST_F(MetaClassDestroyTest, ARemovedClassGoesWhateverKeepsIt)
{
    // A lock keeps it from a request, not from removal.
    COSClass::addGlobalClass(new FixedInfo("LockedAway", true));
    COSInterfacePtr locked = COSClassI::igetClassInterface(COSNameID("LockedAway"), false);
    ASSERT_TRUE(locked);
    COSClassI::removeClass(COSNameID("LockedAway"));
    EXPECT_TRUE(locked->isDestroyed());

    COSClassI* generic = metatest::defineClass("GenericAway", &addCountingProp);
    ASSERT_NE(generic, nullptr);
    COSInterfacePtr meta = generic->getMetaObject();
    COSClassI::removeClass(COSNameID("GenericAway"));
    EXPECT_TRUE(meta->isDestroyed());
    EXPECT_EQ(CountingProp::destroyed, 1);
    EXPECT_FALSE(COSClassI::igetClass(COSNameID("GenericAway"), false));
}

TEST_F(MetaClassDestroyTest, AMetaObjectWithoutItsClassMayGo)
{
    COSClassI* metaClass = COSClassI::igetClass(getSchemaClassClassID(), false);
    COSInterfacePtr orphan = metaClass->getInstanceInterface();
    metaClass->allocateInstance(orphan);
    EXPECT_TRUE(metaClass->getInfo()->isOkToDestroy(COSGetSystemClient(), orphan));
    orphan->destroy(COSGetSystemClient());
    EXPECT_TRUE(orphan->isDestroyed());
}

} // namespace
} // namespace tesk
