// Superclasses: the component and data classes they bring, the superclass
// data entries, the inheritance queries, the errors of addSuperclass, the
// handle superclass of handle classes, and clients of related classes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <dispatcher/Mdispatcher.h>
#include <fl/except.h>
#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>

#include "SuperclassTestSupport.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "tests/classes/NameTexts.h"
#include "tests/support/ExpectError.h"

namespace {

using testsupport::expectError;

using namespace tesk;
using superclasstest::DefinedClassInfo;
using superclasstest::superclasses;

using tesk::test::texts;

// The position of a name in the result is the data index that the first number of a DataSpec
// refers to: with { "C", "A", "B" }, the entry of B starts with 2.
std::vector<std::string> dataClasses(const COSClassI* cls)
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < cls->getNumberOfDataClasses(); ++i)
        result.emplace_back(cls->getDataClass(i).getText());
    return result;
}

using SuperclassTest = superclasstest::SuperclassTestBase;

TEST_F(SuperclassTest, ChainOfDataOwningHandleClassesFillsTheTables)
{
    // B gets handle from its build; handle shares data, A and B keep their own.
    define("B", {}, true);
    // Each class names only its direct superclass. The rest of the chain has to be gathered when C
    // is built.
    define("A", superclasses({ "B" }), true);
    COSClassI* c = define("C", superclasses({ "A" }), true);
    ASSERT_NE(c, nullptr);
    c->checkClass(true);

    EXPECT_EQ(dataClasses(c), (std::vector<std::string> { "C", "A", "B" }));
    // handle is a component of C but absent from the data classes above, because it has no data
    // block of its own.
    EXPECT_EQ(texts(c->getComponentClasses()), (std::vector<std::string> { "C", "A", "B", "handle" }));
    EXPECT_EQ(texts(c->getSuperclasses()), std::vector<std::string> { "A" });
    // The first number is the index of the data block, or -1 for a class that is not a superclass.
    // The last is the place among the direct superclasses, or -1 if the class is not one of them:
    // A is the first direct superclass of C, B is reached only through A.
    const struct {
        const char* name;
        DataSpec dataSpec;
    } entries[] = {
        { "C", { 0, 0, -1 } },
        { "A", { 1, 0, 0 } },
        { "B", { 2, 0, -1 } },
        { "handle", { 2, 0, -1 } }, // in the block of B, through which it was reached
        { "Unrelated", { -1, 0, -1 } },
    };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(c->getSuperclassDataSpec(COSNameID(entry.name)), entry.dataSpec);
    }
    // Counts the steps C to A, A to B and B to handle.
    EXPECT_EQ(c->getDistanceToOtherClass(COSNameID("handle")), 3);
    EXPECT_TRUE(c->isDerivedFrom(COSNameID("B")));
    EXPECT_FALSE(c->isDerivedFrom(COSNameID("Unrelated")));

    COSClassI* b = COSClassI::igetClass(COSNameID("B"), false);
    EXPECT_EQ(texts(b->getSuperclasses()), std::vector<std::string> { "handle" });
    EXPECT_EQ(dataClasses(b), std::vector<std::string> { "B" });
    // The same superclass has another entry when seen from B: block 0 is that of B itself, and
    // handle is now its first direct superclass, where C has { 2, 0, -1 }.
    EXPECT_EQ(b->getSuperclassDataSpec(COSNameID("handle")), (DataSpec { 0, 0, 0 }));

    COSClassI* handle = COSClassI::igetClass(COSNameID("handle"), false);
    EXPECT_TRUE(texts(handle->getSuperclasses()).empty());
    EXPECT_EQ(texts(handle->getComponentClasses()), std::vector<std::string> { "handle" });

    // Defined without the flag that the three classes above pass, so it gets no handle superclass.
    COSClassI* value = define("Plain");
    EXPECT_TRUE(texts(value->getSuperclasses()).empty());
    EXPECT_FALSE(value->isDerivedFrom(COSNameID("handle")));
}

TEST_F(SuperclassTest, SharedAncestorIsListedOnceWhereTheFirstPathReachesIt)
{
    // Root can be reached through Left and through Right. The walk goes to the end of one path
    // before it takes the next, so Root follows Left, and the second encounter through Right adds
    // nothing.
    define("Root");
    define("Left", superclasses({ "Root" }));
    define("Right", superclasses({ "Root" }));
    COSClassI* diamond = define("Diamond", superclasses({ "Left", "Right" }));
    diamond->checkClass(true);
    EXPECT_EQ(texts(diamond->getComponentClasses()),
        (std::vector<std::string> { "Diamond", "Left", "Root", "Right" }));
    EXPECT_EQ(dataClasses(diamond), (std::vector<std::string> { "Diamond", "Left", "Root", "Right" }));
    // Block 2 is the place of Root in the list above, and -1 says that Diamond does not name it
    // directly. Right comes after it in block 3 and is the second direct superclass, hence the 1.
    EXPECT_EQ(diamond->getSuperclassDataSpec(COSNameID("Root")), (DataSpec { 2, 0, -1 }));
    EXPECT_EQ(diamond->getSuperclassDataSpec(COSNameID("Right")), (DataSpec { 3, 0, 1 }));

    // The first path found in declaration order counts, not the shortest.
    COSClassI* indirect = define("Indirect", superclasses({ "Left", "Root" }));
    // Left is declared first and leads to Root in two steps. Naming Root directly as well would
    // give a distance of 1, but that path comes later.
    EXPECT_EQ(indirect->getDistanceToOtherClass(COSNameID("Root")), 2);
    // The block follows the order Indirect, Left, Root. The last number still records that Root is
    // also the second direct superclass, although the distance ignores it.
    EXPECT_EQ(indirect->getSuperclassDataSpec(COSNameID("Root")), (DataSpec { 2, 0, 1 }));
    // The distance to the class itself is 0, which keeps it apart from the -1 of an unrelated
    // class.
    EXPECT_EQ(indirect->getDistanceToOtherClass(COSNameID("Indirect")), 0);
    EXPECT_EQ(indirect->getDistanceToOtherClass(COSNameID("Diamond")), -1);
}

/// A class whose build must fail in addSuperclass (or in its check of its
/// own allowed subclasses), with the error and message that result.
struct SuperclassFailure {
    // Used as the test name, so it has to be unique and limited to letters and digits.
    const char* label;
    /// Defines what the subject needs and returns the subject, not built.
    std::function<COSClassI*()> setUp;
    std::string expectedID;
    std::string expectedMessage;
    /// Load requests the build makes to the dispatcher.
    std::vector<std::string> requests;

    // As a friend defined in the class it is found by GoogleTest through the argument type, and a
    // failure prints the label.
    friend void PrintTo(const SuperclassFailure& failure, std::ostream* out) { *out << failure.label; }
};

/// Records the dispatcher's load requests for names outside the meta package,
/// which every build asks for.
void recordLoadRequests(std::vector<std::string>& requests)
{
    // The hook holds a reference to the caller's vector, so the caller has to clear the hook
    // before that vector goes out of scope. Both tests that use it do so right after the build.
    mdsim::setLoadModuleHook([&requests](const char* text) {
        // The library's own classes: the meta-classes, and the mixin the member meta objects
        // reach through meta.MetaData.
        const std::string name = text;
        // rfind with position 0 tests for a prefix, so any name that begins with "meta." is
        // dropped. The mixin package is compared as a whole: "dovrik.mixin" is dropped, but a
        // longer name such as "dovrik.mixin.Heterogeneous" would be recorded.
        if (name.rfind("meta.", 0) != 0 && name != "dovrik.mixin")
            requests.emplace_back(text);
    });
}

// Takes the set-up of the superclass tests and adds the row as a parameter.
class SuperclassFailureTest : public superclasstest::SuperclassTestBase,
                              public ::testing::WithParamInterface<SuperclassFailure> { };

/// Enters a class whose definition the caller adjusts first.
COSClassI* defineWith(const char* name, void (*adjust)(DefinedClassInfo&), DefinedClassInfo::Body body = {})
{
    // The adjustment is made before the class is entered, so the flags are in place by the time
    // anything can build it. It is a plain function pointer, so a lambda passed for it cannot
    // capture.
    auto* info = new DefinedClassInfo(name, std::move(body));
    adjust(*info);
    return SuperclassTest::define(info);
}

namespace keys = component_DOVRIK::catalog_class;

std::vector<SuperclassFailure> superclassFailures()
{
    // The rows hold functions and not classes: setUp runs inside the test body, after the fixture
    // has prepared the type system. Building the table defines nothing.
    return {
        { "OwnName", [] { return SuperclassTest::define("Selfish", superclasses({ "Selfish" })); },
            keys::key_RecursiveDefinition().getName(), "The definition of class 'Selfish' refers to itself.",
            {} },
        // Loading on: the dispatcher is asked, then the class-file search looks again.
        { "UnknownName", [] { return SuperclassTest::define("Orphan", superclasses({ "Nowhere" })); },
            keys::key_InvalidSuperClass().getName(), "The superclass 'Nowhere' is not a valid class.",
            { "Nowhere", "Nowhere" } },
        { "Sealed",
            [] {
                // The restriction belongs to the superclass, but the subject is Heir, whose build
                // has to raise the error.
                defineWith("Final", [](DefinedClassInfo& info) { info.sealed = true; });
                return SuperclassTest::define("Heir", superclasses({ "Final" }));
            },
            keys::key_sealed().getName(), "Class 'Final' is sealed and cannot be subclassed.", {} },
        { "Enumeration",
            [] {
                defineWith("Colour", [](DefinedClassInfo& info) { info.enumeration = true; });
                return SuperclassTest::define("Heir", superclasses({ "Colour" }));
            },
            keys::key_SubclassOfEnum().getName(),
            "Class 'Heir' cannot derive from the enumeration class 'Colour'.", {} },
        { "NotAnAllowedSubclass",
            [] {
                // Chosen exists, so the list of Picky has a valid entry and Heir is refused for
                // not being on it, not because the list is empty.
                SuperclassTest::define("Chosen");
                // The list is added in the body of Picky and so exists only once Picky is built.
                // The build of Heir has to complete Picky before it can check the list.
                SuperclassTest::define("Picky",
                    [](COSClass* cls, const COSClient*) { cls->addAllowedSubclass(COSNameID("Chosen")); });
                return SuperclassTest::define("Heir", superclasses({ "Picky" }));
            },
            keys::key_SubclassNotAllowed().getName(),
            "Class 'Heir' is not an allowed subclass of class 'Picky'.", {} },
        { "AllowedSubclassesOfASealedClass",
            [] {
                // Here the subject is the sealed class itself. Its two declarations contradict
                // each other, so the build fails without any subclass being defined.
                SuperclassTest::define("Chosen");
                return defineWith(
                    "Strict", [](DefinedClassInfo& info) { info.sealed = true; },
                    [](COSClass* cls, const COSClient*) { cls->addAllowedSubclass(COSNameID("Chosen")); });
            },
            keys::key_SealedAndAllowedSubclasses().getName(),
            "The sealed class 'Strict' cannot declare allowed subclasses.", {} },
        { "SuperclassAmongTheAllowedSubclasses",
            [] {
                SuperclassTest::define("Base");
                return SuperclassTest::define("Odd", [](COSClass* cls, const COSClient*) {
                    // Base is valid in either role. The error comes from naming it in both, so
                    // both calls have to be present.
                    cls->addSuperclass(COSNameID("Base"), false, 0, true);
                    cls->addAllowedSubclass(COSNameID("Base"));
                });
            },
            keys::key_SuperclassNotAllowedSubclass().getName(),
            "Class 'Odd' cannot list its superclass 'Base' among its allowed subclasses.", {} },
    };
}

TEST_P(SuperclassFailureTest, BuildFailsAndTheClassIsRemoved)
{
    mdsim::DispatcherScope dispatcher;
    COSClassI* subject = GetParam().setUp();
    ASSERT_NE(subject, nullptr);
    // Copied before the build, because a failed build removes the class and subject must not be
    // used after that.
    COSNameID name = subject->getClassID();
    std::vector<std::string> requests;
    // Installed after setUp has run, so that only requests made by the build are compared.
    recordLoadRequests(requests);
    // The refusals come from the class system and from the array library.
    expectError<fl::except::IUserException>(
        GetParam().expectedID, GetParam().expectedMessage, [&] { subject->checkClass(true); });
    // Cleared before requests goes out of scope, and before the checks below can cause further
    // loading.
    mdsim::setLoadModuleHook({});
    // Order and repeats count: the UnknownName row expects Nowhere twice, and the other rows
    // expect no request at all.
    EXPECT_EQ(requests, GetParam().requests);
    EXPECT_FALSE(COSClassI::isClassCreated(name));
}

INSTANTIATE_TEST_SUITE_P(Errors, SuperclassFailureTest, ::testing::ValuesIn(superclassFailures()),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(SuperclassTest, OwnNameIsRefusedBeforeAnyLookup)
{
    // A class outside the table: looking its name up would ask the dispatcher.
    mdsim::DispatcherScope dispatcher;
    std::vector<std::string> requests;
    // Starts with a marker so that an empty list at the end proves two things: the refusal was
    // caught, and no name had been requested by then.
    std::vector<std::string> requestsWhenRefused { "not refused" };
    auto* info = new DefinedClassInfo("Loose", [&](COSClass* cls, const COSClient*) {
        // Caught inside the body so that the build goes on. The exception would otherwise leave
        // checkClass and end the test before its last check.
        try {
            cls->addSuperclass(COSNameID("Loose"), false, 0, true);
        } catch (const RecursiveDefinitionMsgException&) {
            // A copy taken at the moment of refusal, so that requests made later in the build do
            // not count.
            requestsWhenRefused = requests;
        }
    });
    // Holds a reference to the class for the whole test, while loose is only a plain pointer to
    // the same object.
    COSInterfacePtr meta = COSClassI::createClass(info, nullptr);
    COSClassI* loose = cosiToClass(meta);
    ASSERT_NE(loose, nullptr);
    recordLoadRequests(requests);
    loose->checkClass(true);
    mdsim::setLoadModuleHook({});
    EXPECT_TRUE(requestsWhenRefused.empty());
}

TEST_F(SuperclassTest, MutualSuperclassesLeaveNeitherClassBehind)
{
    // Yin may name Yang before Yang is defined, since superclasses are looked up when a class is
    // built.
    define("Yin", superclasses({ "Yang" }));
    // Building Yang starts the build of Yin, and that meets the unfinished Yang again. The error
    // therefore names Yin although the test asked for Yang, and both builds have to be undone.
    COSClassI* yang = define("Yang", superclasses({ "Yin" }));
    // Raised in Yin's build, which finds Yang not yet built.
    expectError<RecursiveSuperclassMsgException>(RecursiveSuperclassMsgException::Key().getName(),
        "Class 'Yin' cannot be its own superclass.", [&] { yang->checkClass(true); });
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Yin")));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Yang")));
}

TEST_F(SuperclassTest, AllowedSubclassListAdmitsOnlyWhatItNamesAndLoads)
{
    // The two classes refer to each other, Chosen by its superclass and Picky by its list. Unlike
    // two mutual superclasses this is no cycle, and the build has to succeed.
    define("Chosen", superclasses({ "Picky" }));
    // NeverDefined cannot be found, which must not make Picky fail or keep the valid entry from
    // working.
    define("Picky", [](COSClass* cls, const COSClient*) {
        cls->addAllowedSubclass(COSNameID("Chosen"));
        cls->addAllowedSubclass(COSNameID("NeverDefined"));
    });
    // A list whose only name cannot be found still restricts.
    define("Closed",
        [](COSClass* cls, const COSClient*) { cls->addAllowedSubclass(COSNameID("NeverDefined")); });
    COSClassI* chosen = COSClassI::igetClass(COSNameID("Chosen"), false);
    EXPECT_TRUE(chosen->isDerivedFrom(COSNameID("Picky")));

    // Had the unknown name simply been dropped, the list of Closed would look empty, and an empty
    // list would let Any through.
    COSClassI* any = define("Any", superclasses({ "Closed" }));
    EXPECT_THROW(any->checkClass(true), fl::except::IUserException);
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Any")));
}

TEST_F(SuperclassTest, ClassWithLiveInstancesIsNotRemoved)
{
    COSClassI* base = define("Base");
    COSClassI* derived = define("Derived", superclasses({ "Base" }));
    COSInterfacePtr object = derived->createInstance();
    ASSERT_NE(object, nullptr);
    // The object was created from Derived, so the count of a class includes the instances of its
    // subclasses.
    EXPECT_EQ(base->getInstanceCount(), 1u);

    // The instance points to both classes: neither may go while it lives.
    COSClassI::removeClass(COSNameID("Base"));
    // Both removals are refused without an exception, so the test has to look the classes up
    // again. Comparing pointers shows that the same objects remain and were not replaced by
    // reloaded ones.
    COSClassI::removeClass(COSNameID("Derived"));
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Base"), false), base);
    EXPECT_EQ(COSClassI::igetClass(COSNameID("Derived"), false), derived);

    // Drops the last reference and with it the instance, so the count of Base returns to 0 and
    // both classes can go.
    object = nullptr;
    EXPECT_EQ(base->getInstanceCount(), 0u);
    // The subclass goes first. From here on the plain pointers base and derived must not be used,
    // so the final checks go by name.
    COSClassI::removeClass(COSNameID("Derived"));
    COSClassI::removeClass(COSNameID("Base"));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Derived")));
    EXPECT_FALSE(COSClassI::isClassCreated(COSNameID("Base")));
}

TEST_F(SuperclassTest, ClientsOfRelatedClassesGetTheirAccessLevels)
{
    define("Base");
    COSClassI* derived = define("Derived", superclasses({ "Base" }));
    COSClassI* base = COSClassI::igetClass(COSNameID("Base"), false);
    COSNameID baseID("Base");

    EXPECT_TRUE(base->getConstructorClient()->isConstructor());
    EXPECT_FALSE(base->getClient()->isConstructor());
    // The two clients stand for the same class, yet immutable access is granted only to the
    // constructor client.
    EXPECT_TRUE(base->getConstructorClient()->doesClientHaveAccess(baseID, kImmutableAccess));
    EXPECT_FALSE(base->getClient()->doesClientHaveAccess(baseID, kImmutableAccess));
    // A client with the same contents is still not the constructor client.
    COSClient copy = *base->getConstructorClient();
    // The role depends on which object is asked and not on its contents, so code that copies a
    // client loses constructor rights.
    EXPECT_FALSE(copy.isConstructor());

    // A subclass client reaches protected members of Base but neither private nor immutable ones.
    // The two free functions further down have to agree with these answers.
    const COSClient* sub = derived->getClient();
    EXPECT_TRUE(sub->isSubclass(baseID));
    EXPECT_TRUE(sub->doesClientHaveAccess(baseID, kProtectedAccess));
    EXPECT_FALSE(sub->doesClientHaveAccess(baseID, kPrivateAccess));
    EXPECT_FALSE(sub->doesClientHaveAccess(baseID, kImmutableAccess));
    // The relation runs one way: Base does not count as a subclass of Derived.
    EXPECT_FALSE(base->getClient()->isSubclass(COSNameID("Derived")));
    EXPECT_TRUE(COSIsProtectedClient(sub, baseID));
    EXPECT_FALSE(COSIsPrivateClient(sub, baseID));

    ExtendedMemberAccess listed(kListedClassesAccess);
    listed.grantedClasses.insert(baseID);
    // Derived is not on the list itself; it passes as a subclass of the listed Base. Other is
    // unrelated to both, so the grant has to come from the list.
    EXPECT_TRUE(sub->doesClientHaveAccess(listed, COSNameID("Other")));
    // Passing Base as the class does not help here: neither the system client nor the public
    // client is a listed class or a subclass of one.
    EXPECT_FALSE(COSGetSystemClient()->doesClientHaveAccess(listed, baseID));
    EXPECT_FALSE(COSGetPublicClient()->doesClientHaveAccess(listed, baseID));
}

class NamedPackageInfo : public COSPackageInfo {
public:
    explicit NamedPackageInfo(const char* name)
        : name_(name)
    {
    }
    const char* getName() override { return name_.c_str(); }
    void initializePackage(COSPackage*) override { }

private:
    std::string name_;
};

TEST_F(SuperclassTest, LateMixinReachesEverySubclass)
{
    // The heterogeneous mixin is registered at start-up.
    COSNameID mixin("dovrik.mixin.Heterogeneous");
    // Checked first so that a missing mixin is reported here and not as a failure of the call that
    // adds it.
    ASSERT_NE(COSClassI::igetClass(mixin, false), nullptr);

    COSClassI* root = define("Root");
    COSClassI* mid = define("Mid", superclasses({ "Root" }));
    COSClassI* side = define("Side", superclasses({ "Root" }));
    COSClassI* leaf = define("Leaf", superclasses({ "Mid" }));
    // Building Leaf brings in Mid and Root, but Side is on another branch and needs its own build.
    // All four have to be complete before their generations are noted.
    leaf->checkClass(true);
    side->checkClass(true);
    // Only the difference is compared later, so the test does not depend on how many generations
    // the first builds used up.
    const std::uint32_t before[]
        = { root->getGeneration(), mid->getGeneration(), side->getGeneration(), leaf->getGeneration() };

    root->addHeterogeneousSuperclassPostInit();
    // The mixin becomes a direct superclass of Root alone. The other three classes have to find it
    // through Root.
    EXPECT_EQ(texts(root->getSuperclasses()), std::vector<std::string> { "dovrik.mixin.Heterogeneous" });
    for (COSClassI* cls : { root, mid, side, leaf }) {
        SCOPED_TRACE(cls->getName());
        EXPECT_TRUE(cls->isDerivedFrom(mixin));
    }
    // The -1 marks the mixin as an indirect superclass of Mid, in keeping with the next line,
    // where Root is still its only direct one.
    EXPECT_EQ(mid->getSuperclassDataSpec(mixin), (DataSpec { 0, 0, -1 }));
    EXPECT_EQ(texts(mid->getSuperclasses()), std::vector<std::string> { "Root" });
    // Every class below the root is rebuilt once.
    EXPECT_EQ(root->getGeneration(), before[0] + 1);
    EXPECT_EQ(mid->getGeneration(), before[1] + 1);
    EXPECT_EQ(side->getGeneration(), before[2] + 1);
    // Leaf is two levels down and is reached through Mid. An increase of exactly 1 shows that it
    // was neither missed nor rebuilt a second time.
    EXPECT_EQ(leaf->getGeneration(), before[3] + 1);
}

} // namespace
