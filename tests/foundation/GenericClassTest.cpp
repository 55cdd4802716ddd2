// Generic class descriptions: registration from the factory, the initialiser
// run when the class is built, attributes, containment, the load function and
// the member-data hooks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <fl/except.h>
#include <tesk/COSClass.h>
#include <tesk/COSCustomMetaClass.h>
#include <tesk/COSGenericClass.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <vq/vq.h>

#include "TestPackageInfo.h"
#include "classes/COSClassI.h"
#include "foundation/COSContextI.h"
#include "foundation/COSGenericClassI.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"
#include "tests/support/ExpectError.h"
#include "tests/support/GlobalRegistrations.h"

namespace {

using testsupport::expectError;

using namespace tesk;

// What the recording initialiser was called with.
struct InitialiserCall {
    // A count and not a flag, so that a second run of the initialiser shows.
    int calls = 0;
    COSGenericClass* description = nullptr;
    COSClass* cls = nullptr;
    const COSClient* client = nullptr;
};
// Shared between recordInitialiser and the test bodies; SetUp resets it so that no calls carry
// over from an earlier test.
InitialiserCall seen;

void recordInitialiser(COSGenericClass* description, COSClass* cls, const COSClient* client)
{
    ++seen.calls;
    seen.description = description;
    seen.cls = cls;
    seen.client = client;
}

// Stands for an initialiser that gives up before it has added anything to the class.
void failingInitialiser(COSGenericClass*, COSClass*, const COSClient*)
{
    throwError<InvalidClassMsgException>("Broken");
}

// Gives the class GA as its superclass, so GA must be registered by the time the class is built.
void deriveFromGA(COSGenericClass*, COSClass* cls, const COSClient*)
{
    cls->addSuperclass(COSNameID("GA"), false, 0, true);
}

class GenericClassTest : public testsupport::RegistryTest {
protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        seen = InitialiserCall {};
    }

    // The package top.sub, made of test definitions.
    static COSPackageI* makePackage(const char* top, const char* sub)
    {
        // The outer package is registered first and then looked up by name, since the inner one is
        // added to the package object and not to the global list. Callers check the result for
        // null.
        COSPackage::addPackage(new packagetest::TestPackageInfo(top, nullptr));
        COSPackageI* package = COSPackageI::igetPackage(COSNameID(top));
        package->addRelativePackage(new packagetest::TestPackageInfo(sub, nullptr));
        return cosiToPackage(package->igetRelativePackage(COSNameID(sub), false));
    }

    // The description returned is not for the caller to delete; tests that need to own one
    // construct a COSGenericClassI themselves.
    static COSGenericClass* create(const char* name, COSGenericClass::Initializer initialiser = nullptr)
    {
        return COSGenericClass::createNewGenericClass(COSString(name), initialiser);
    }
};

TEST_F(GenericClassTest, PlainNameRegistersGloballyAndInitialisesAtFirstBuild)
{
    COSGenericClass* description = create("Plain", recordInitialiser);
    EXPECT_STREQ(description->getName(), "Plain");
    EXPECT_EQ(seen.calls, 0);

    // Finding the class does not build it, so the initialiser has still not run after this lookup.
    COSClass* cls = COSClass::getClass(COSNameID("Plain"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->getInfo(), description);
    EXPECT_EQ(cls->getPackage(), nullptr);
    EXPECT_EQ(seen.calls, 0);

    // The first question that needs a built class sets off the build, and with it the initialiser.
    EXPECT_FALSE(cls->isSealed());
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.description, description);
    EXPECT_EQ(seen.cls, cls);
    EXPECT_EQ(seen.client, static_cast<COSClassI*>(cls)->getClient());
    auto* generic = static_cast<COSGenericClassI*>(description);
    EXPECT_TRUE(generic->isInitialized());
    EXPECT_EQ(generic->getClass(), cls);

    // The class is already built, so further questions must not run the initialiser a second time.
    cls->isHidden();
    cls->isSealed();
    EXPECT_EQ(seen.calls, 1);
}

TEST_F(GenericClassTest, DottedNameEntersItsPackageUnderTheLastSegment)
{
    COSPackageI* package = makePackage("ga", "gb");
    ASSERT_NE(package, nullptr);
    // The text before the last dot selects the package and the rest names the description:
    // "ga.gb.C" goes into ga.gb as "C". The class itself keeps the full dotted name as its
    // identifier.
    COSGenericClass* description = create("ga.gb.C");
    EXPECT_STREQ(description->getName(), "C");

    COSClass* cls = COSClass::getClass(COSNameID("ga.gb.C"));
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->getInfo(), description);
    EXPECT_STREQ(cls->getClassID().getText(), "ga.gb.C");
    EXPECT_EQ(cls->getPackage(), package);
    EXPECT_EQ(cosiToClass(package->igetRelativeClass(COSNameID("C"), false)), cls);
    // The short name must not also appear among the global classes.
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("C")));
}

TEST_F(GenericClassTest, UnknownPackageGivesNotOnPathAndRegistersNothing)
{
    // Comparing live objects before and after shows whether the refused description or a half-made
    // class was left behind.
    std::int32_t const liveBefore = COSInterfaceI::getLiveObjectCount();
    expectError<ClassNotOnPathMsgException>(ClassNotOnPathMsgException::Key().getName(),
        "The class 'gx.C' is not on the path.", [&] { create("gx.C", recordInitialiser); });
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("gx.C")));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("C")));
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
    EXPECT_EQ(seen.calls, 0);
}

// Guards against a nameless class registered in silence.
TEST_F(GenericClassTest, NamelessClassGivesNotOnPathAndRegistersNothing)
{
    // The package has to exist, so that "meta." is refused for its empty last segment and not for
    // an unknown package.
    ASSERT_NE(COSPackageI::igetPackage(COSNameID("meta")), nullptr);
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        { nullptr, "The class '' is not on the path." },
        { "", "The class '' is not on the path." },
        { "meta.", "The class 'meta.' is not on the path." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name ? c.name : "null");
        std::int32_t const liveBefore = COSInterfaceI::getLiveObjectCount();
        // A class without a name cannot be looked for by name, so the size of the global table is
        // compared instead.
        const std::uint32_t globalBefore = getGlobalClassTable().getCount();
        expectError<ClassNotOnPathMsgException>(ClassNotOnPathMsgException::Key().getName(), c.message,
            [&] { COSGenericClass::createNewGenericClass(COSString(c.name), recordInitialiser); });
        EXPECT_EQ(getGlobalClassTable().getCount(), globalBefore);
        EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
        EXPECT_EQ(seen.calls, 0);
    }
}

// Every allocation of making and registering a class may fail: then no class
// of that name is left, and the description is freed exactly once.
TEST_F(GenericClassTest, FailedAllocationLeavesNoClassBehind)
{
    ASSERT_NE(makePackage("gp", "gq"), nullptr);
    // One class is made along each path first, global and packaged, so that any setup done on
    // first use is not among the allocations made to fail.
    create("gp.gq.Warm");
    create("Warm");

    for (const char* name : { "Frail", "gp.gq.Frail" }) {
        SCOPED_TRACE(name);
        // Repeats the creation with a different allocation failing, within a limit of 500. After a
        // failure the name must be unknown; a true result means that an attempt got through, so
        // the class must then exist.
        const bool made = testsupport::failEachAllocationInTurn(
            500, [] {}, [&] { create(name); },
            [&](long n) { EXPECT_FALSE(COSClassI::isClassCreated(COSNameID(name))) << "allocation " << n; });
        EXPECT_TRUE(made);
        EXPECT_TRUE(COSClassI::isClassCreated(COSNameID(name)));
    }
}

TEST_F(GenericClassTest, AttributesStartAtTheirDefaultsAndFollowTheSetters)
{
    // This description is never registered, so the test owns it and frees it through the
    // unique_ptr.
    std::unique_ptr<COSGenericClassI> d(new COSGenericClassI(COSString("Loose"), nullptr));
    EXPECT_EQ(d->getDescription(), nullptr);
    EXPECT_EQ(d->getDetailedDescription(), nullptr);
    // Unlike a plain class definition, not constructed on load and not locked.
    EXPECT_FALSE(d->isConstructedOnLoad());
    EXPECT_FALSE(d->isLocked());
    EXPECT_TRUE(d->isDestructible());
    EXPECT_TRUE(d->isInstanceLeaf());
    EXPECT_EQ(d->getAccess(), kPublicClassAccess);
    EXPECT_EQ(d->getConnectAccess(), kPublicAccess);
    EXPECT_FALSE(d->isInitialized());

    d->setDescription("short");
    d->setDetailedDescription("long");
    EXPECT_STREQ(d->getDescription(), "short");
    EXPECT_STREQ(d->getDetailedDescription(), "long");
    // Null takes the text away again, back to the state before the first setter call.
    d->setDescription(nullptr);
    EXPECT_EQ(d->getDescription(), nullptr);

    // The leaf answer follows the connectivity: false for a tree, true again for a leaf.
    d->setConnectivity(kTreeConnectivity);
    EXPECT_FALSE(d->isInstanceLeaf());
    d->setConnectivity(kLeafConnectivity);
    EXPECT_TRUE(d->isInstanceLeaf());
    d->setAccess(kProtectedClassAccess);
    EXPECT_EQ(d->getAccess(), kProtectedClassAccess);
}

TEST_F(GenericClassTest, HandleCompatibleFollowsHandleClassUntilSet)
{
    std::unique_ptr<COSGenericClassI> d(new COSGenericClassI(COSString("Compat"), nullptr));
    // While nothing has been set, the answer is taken from the handle-class flag: false at first,
    // true once that flag is set.
    EXPECT_FALSE(d->isHandleCompatible());
    d->setHandleClass(true);
    EXPECT_TRUE(d->isHandleCompatible());
    EXPECT_FALSE(d->isHandleCompatibleSet());

    // Setting it once, even to the value it already answers, fixes it.
    d->setHandleCompatible(true);
    EXPECT_TRUE(d->isHandleCompatibleSet());
    // The explicit true now outlasts the handle-class flag being cleared, and further down the
    // explicit false outlasts it being set.
    d->setHandleClass(false);
    EXPECT_TRUE(d->isHandleCompatible());
    d->setHandleCompatible(false);
    d->setHandleClass(true);
    EXPECT_FALSE(d->isHandleCompatible());
}

struct ContainmentCase {
    const char* other;
    bool expected;
};

// GB derives from GA; GC is unrelated; Ghost is no loaded class.
TEST_F(GenericClassTest, ContainmentFollowsTheRestrictionAndTheEntries)
{
    create("GA");
    create("GB", deriveFromGA);
    create("GC");
    // Without this derivation, the GB rows below would not tell exact entries from non-exact ones.
    ASSERT_TRUE(COSClass::getClass(COSNameID("GB"))->isDerivedFrom(COSNameID("GA")));

    std::unique_ptr<COSGenericClassI> d(new COSGenericClassI(COSString("Holder"), nullptr));
    // Off: anything, listed or not.
    d->addLegalContainedClass(COSNameID("GC"), true);
    // GC is the one entry in the list, yet other names and even the empty one are accepted,
    // because the list is not consulted while the restriction is off.
    for (const char* other : { "GA", "Ghost", "" })
        EXPECT_TRUE(d->canThisClassContainOtherClass(COSNameID(other))) << other;

    // On with an empty list: nothing.
    d->restrictContainerClasses(true);
    // Containers have their own switch and list, so the GC entry made for contained classes does
    // not count here.
    for (const char* other : { "GA", "GB", "Ghost" })
        EXPECT_FALSE(d->canOtherClassContainThisClass(COSNameID(other))) << other;

    // The contained list: exact GA, exact Ghost (after GC).
    d->restrictContainedClasses(true);
    d->addLegalContainedClass(COSNameID("GA"), true);
    // An exact entry compares names, so it matches even though no class Ghost is loaded.
    d->addLegalContainedClass(COSNameID("Ghost"), true);
    // The container list: non-exact GA and non-exact Phantom.
    d->addLegalContainerClass(COSNameID("Phantom"), false);
    d->addLegalContainerClass(COSNameID("GA"), false);

    // GB is refused although it derives from GA, because the GA entry in this list is exact.
    const ContainmentCase contained[] = {
        { "GA", true },
        { "GB", false },
        { "GC", true },
        { "Ghost", true },
        { "Nobody", false },
    };
    for (const ContainmentCase& c : contained)
        EXPECT_EQ(d->canThisClassContainOtherClass(COSNameID(c.other)), c.expected)
            << "contained " << c.other;
    // GB passes through its superclass GA, whose entry is non-exact. Phantom is refused despite
    // being listed: a non-exact entry needs a loaded class to match. It was added ahead of GA, so
    // an entry that cannot be resolved must not end the search either.
    const ContainmentCase containers[] = {
        { "GA", true },
        { "GB", true },
        { "GC", false },
        { "Phantom", false },
        { "Nobody", false },
    };
    for (const ContainmentCase& c : containers)
        EXPECT_EQ(d->canOtherClassContainThisClass(COSNameID(c.other)), c.expected)
            << "container " << c.other;
}

TEST_F(GenericClassTest, InitialiserErrorPassesOutAndLeavesTheDescriptionUnset)
{
    std::unique_ptr<COSGenericClassI> d(new COSGenericClassI(COSString("Broken"), failingInitialiser));
    // Null arguments will do, because failingInitialiser raises without looking at them. After the
    // error the description must look as if it had never been initialised.
    EXPECT_THROW(d->initializeClass(nullptr, nullptr), InvalidClassMsgException);
    EXPECT_EQ(d->getClass(), nullptr);
    EXPECT_FALSE(d->isInitialized());
    EXPECT_EQ(d->getInstanceDataSize(), 0);
}

TEST_F(GenericClassTest, ClassWithoutStoredPropertiesMakesInstances)
{
    create("Bare");
    COSClass* cls = COSClass::getClass(COSNameID("Bare"));
    ASSERT_NE(cls, nullptr);
    // Called for its side effect: it builds the class now, so that objects made by the build are
    // already in the count taken next.
    cls->isSealed();
    std::int32_t const liveBefore = COSInterfaceI::getLiveObjectCount();
    {
        // The object is released at the end of this scope, which must bring the live count back to
        // where it was.
        COSInterfacePtr object = cls->createInstance();
        ASSERT_TRUE(object);
        // With no stored properties the instance data takes 0 bytes, and creating an instance must
        // cope with that.
        EXPECT_EQ(static_cast<COSGenericClassI*>(cls->getInfo())->getInstanceDataSize(), 0);
    }
    EXPECT_EQ(COSInterfaceI::getLiveObjectCount(), liveBefore);
}

TEST_F(GenericClassTest, LoadFunctionIsASharedCopy)
{
    std::unique_ptr<COSGenericClassI> d(new COSGenericClassI(COSString("Loaded"), nullptr));
    EXPECT_EQ(d->getLoadFunction(), nullptr);
    vqArray_tag* loader = vqCreateString("loader");
    d->setLoadFunction(loader);
    vqArray_tag* stored = d->getLoadFunction();
    ASSERT_NE(stored, nullptr);
    // The description keeps an array of its own, so the caller still owns loader and destroys it
    // without harm to the stored one.
    EXPECT_NE(stored, loader);
    vqDestroyArray(loader);
    EXPECT_STREQ(vqGetClassName(stored), "char");

    // Storing the stored array again keeps a live copy.
    d->setLoadFunction(d->getLoadFunction());
    // The setter was handed the very array it was about to replace, so it has to take its copy
    // before it lets go of the old one. The earlier pointer in stored is not to be used after that
    // call.
    ASSERT_NE(d->getLoadFunction(), nullptr);
    EXPECT_STREQ(vqGetClassName(d->getLoadFunction()), "char");
    d->setLoadFunction(nullptr);
    EXPECT_EQ(d->getLoadFunction(), nullptr);
    // The same round trip with nothing stored passes null in and must be harmless.
    d->setLoadFunction(d->getLoadFunction());
}

// Records the lock state its hooks see; its post hook can fail.
class HookedDescription : public COSGenericClassI {
public:
    HookedDescription()
        : COSGenericClassI(COSString("Hooked"), nullptr)
    {
    }
    // Hooks append to the log, so it shows both their order and whether the description was locked
    // when they ran.
    void preDestroyProperty() override { log += isLocked() ? "pre:locked " : "pre:open "; }
    void postDestroyProperty() override
    {
        // Logged ahead of the possible error, so a failing hook still leaves its trace.
        log += isLocked() ? "post:locked " : "post:open ";
        if (failPost)
            throwError<InvalidClassMsgException>("Hooked");
    }

    std::string log;
    bool failPost = false;
};

TEST_F(GenericClassTest, DestroyingMemberDataLocksBetweenTheHooks)
{
    std::unique_ptr<HookedDescription> d(new HookedDescription());
    d->destroyPropertyAndEnumData();
    // The lock is taken after the pre hook, held during the post hook and gone once the call
    // returns.
    EXPECT_EQ(d->log, "pre:open post:locked ");
    EXPECT_FALSE(d->isLocked());

    // Even when the post hook raises, the lock must be released on the way out; otherwise the
    // description would stay locked for good.
    d->failPost = true;
    EXPECT_THROW(d->destroyPropertyAndEnumData(), InvalidClassMsgException);
    EXPECT_FALSE(d->isLocked());
    d->setPropertiesUninitialized();
}

// A derived description is complete when its class object is made, so the
// class sees what only the derived type says: here, a custom meta-class
// that does not exist, which building the class then reports.
class CustomMetaDescription : public COSGenericClassI, public COSUseCustomMetaData {
public:
    CustomMetaDescription()
        : COSGenericClassI(COSString("Customised"), nullptr)
    {
    }
    // A virtual call made while the base constructor runs would not reach this override, which is
    // why registration is a separate step on the finished object.
    COSNameID getMetaClassClassID() const override { return COSNameID("NoSuchMetaClass"); }
};

TEST_F(GenericClassTest, DerivedDescriptionRegistersWithItsFullType)
{
    // Registration takes the raw pointer, and the test does not delete it.
    COSGenericClassI::registerClass(new CustomMetaDescription());
    COSClass* cls = COSClass::getClass(COSNameID("Customised"));
    ASSERT_NE(cls, nullptr);
    // The missing meta-class does not stop registration or lookup; the error comes when this
    // question forces the class to be built.
    expectError<vq::ArrayException>(component_DOVRIK::catalog_class::key_UndefinedCustomMetaClass().getName(),
        "The custom meta class 'NoSuchMetaClass' is not defined.", [&] { cls->isSealed(); });
}

} // namespace
