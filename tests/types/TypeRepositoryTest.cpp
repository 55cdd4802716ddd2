// Global types: registration as meta.type objects, lookup by name, redefinition, removal,
// listing order, qualified names, capability probes and failed registrations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/COSTypeRepository.h>
#include <ut/ut.h>

#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"
#include "sim/TestDataType.h"
#include "tests/support/AllocationSweep.h"
#include "tests/support/ExpectError.h"
#include "tests/support/NamePrinter.h"
#include "tests/types/TypesTestSupport.h"
#include "types/COSTypeRepositoryI.h"

namespace tesk {
namespace {

using testsupport::expectError;

using TestType = sim::TestDataType;

// Adds the array capability to the fake type by multiple inheritance, which is what a cross-cast
// from COSDataType can find. The answers are fixed, as the tests only ask whether the capability
// is there and which object it belongs to.
class TestArrayType : public TestType, public ArrayType {
public:
    using TestType::TestType;
    int getNumberOfDimensions(COSValue) const override { return 2; }
    bool isDimensionalityFixed() const override { return false; }
    int getFixedDimensionality() const override { return 0; }
    COSNameID getElementTypeID() const override { return COSNameID(); }
};

// Carries two capabilities at once, so that finding one is shown not to hide the other.
class TestStringType : public TestType, public RegexpComparison, public CaseInsensitiveComparison {
public:
    using TestType::TestType;
    bool isRegexpMatch(COSValue, COSValue) const override { return false; }
    bool isCaseInsensitiveMatch(COSValue, COSValue) const override { return false; }
};

/// The names of the registered types, in listing order, restricted to the given ones.
std::vector<std::string> listedAmong(const std::vector<std::string>& wanted)
{
    // Results follow the order of the repository's listing, not the order of the wanted names. A
    // type listed twice appears twice here, which is how the tests notice duplicates.
    std::vector<std::string> listed;
    COSIterator types = COSTypeRepository::getGlobalTypes();
    while (types.hasMoreElements()) {
        COSDataType* type = COSDataTypePtrHelper().getObject(types.nextElement());
        // A missing type or a null name becomes "", because a std::string cannot be built from
        // null.
        std::string const name = type && type->getName() ? type->getName() : "";
        for (const std::string& w : wanted) {
            if (w == name)
                listed.push_back(name);
        }
    }
    return listed;
}

// Lookups and removal accept names that nobody registered and answer with null or do nothing. Only
// registering a null type is an error.
TEST(TypeRepositoryTest, UnknownNamesGiveNullWithoutError)
{
    const COSDataTypePtr unknown("no such type");
    EXPECT_FALSE(unknown);
    EXPECT_TRUE(unknown.getID().isEmpty());
    EXPECT_EQ(COSDataTypePtrHelper().getObject(unknown), nullptr);
    // The capability probes must cope with a null type pointer, so callers can probe the result of
    // a lookup without testing it first.
    EXPECT_EQ(ArrayType::get(unknown), nullptr);
    EXPECT_EQ(EnumerationType::get(unknown), nullptr);
    EXPECT_EQ(SubPropertyType::get(unknown), nullptr);
    // A dotted name whose package does not exist, and an empty name.
    EXPECT_NO_THROW(EXPECT_FALSE(COSTypeRepository::getType(COSNameID("nopkg.sub.Thing"))));
    EXPECT_FALSE(COSTypeRepository::getType(COSNameID()));
    EXPECT_NO_THROW(COSTypeRepository::removeGlobalType(COSNameID("no such type")));
    EXPECT_THROW(COSTypeRepository::addGlobalType(nullptr), InvalidTypeMsgException);
}

TEST(TypeRepositoryTest, RegisteredTypeIsAMetaTypeObjectUnderTheTypeList)
{
    bool deleted = false;
    // The raw pointer is kept only for identity checks. Once addGlobalType succeeds, the meta
    // object owns the type and the test must not delete it.
    auto* type = new TestType("gauge", &deleted);
    COSTypeRepository::addGlobalType(type);

    const COSDataTypePtr pointer("gauge");
    ASSERT_TRUE(pointer);
    EXPECT_EQ(COSDataTypePtrHelper().getObject(pointer), type);
    // The internal shortcut and the public helper have to reach the same type object.
    EXPECT_EQ(cosiToType(pointer), type);
    EXPECT_EQ(pointer, COSDataTypePtr(COSNameID("gauge")));
    EXPECT_EQ(pointer.getID(), COSNameID("gauge"));
    ASSERT_NE(pointer->getClass(), nullptr);
    EXPECT_EQ(pointer->getClass()->getClassID(), getSchemaTypeClassID());
    EXPECT_TRUE(pointer->isAllocated());
    // The parent chain is the type's meta object, then the global type list, then nothing. A type
    // inside a package differs in that its list leads on to the package's name.
    const COSInterfacePtr list = pointer->getUp();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getClass()->getClassID(), getSchemaTypeListClassID());
    EXPECT_FALSE(list->getUp()) << "the global type list has no parent";
    EXPECT_FALSE(deleted);
    // The name is free again for the tests after this one in the process.
    COSTypeRepository::removeGlobalType(COSNameID("gauge"));
}

// Follows one name through its whole cycle: registered, refused for a second type, removed, then
// given to that second type. The deletion flags show who owns each object at each step.
TEST(TypeRepositoryTest, RedefinitionIsRefusedAndRemovalFreesTheName)
{
    bool firstDeleted = false;
    bool secondDeleted = false;
    auto* first = new TestType("gauge", &firstDeleted);
    COSTypeRepository::addGlobalType(first);

    // The refused object is used again further down, so the failed call must neither delete it nor
    // keep a hold on it.
    auto* second = new TestType("gauge", &secondDeleted);
    expectError<TypeRedefinedMsgException>(TypeRedefinedMsgException::Key().getName(),
        "The type 'gauge' is already defined.", [&] { COSTypeRepository::addGlobalType(second); });
    EXPECT_FALSE(secondDeleted) << "a refused type stays the caller's";
    EXPECT_EQ(COSDataTypePtrHelper().getObject(COSDataTypePtr("gauge")), first);
    // Counts entries instead of testing for presence, since a refused registration could leave a
    // second list entry while lookup still finds the first type.
    EXPECT_EQ(listedAmong({ "gauge" }).size(), 1u);

    COSTypeRepository::removeGlobalType(COSNameID("gauge"));
    EXPECT_FALSE(COSDataTypePtr("gauge"));
    EXPECT_TRUE(firstDeleted) << "the meta object owned the type and nothing else held it";
    EXPECT_TRUE(listedAmong({ "gauge" }).empty());

    // The same object that was refused is accepted once the name is free. Ownership passes over at
    // this point, so the removal below deletes it.
    COSTypeRepository::addGlobalType(second);
    EXPECT_EQ(COSDataTypePtrHelper().getObject(COSDataTypePtr("gauge")), second);
    COSTypeRepository::removeGlobalType(COSNameID("gauge"));
    EXPECT_TRUE(secondDeleted);
}

TEST(TypeRepositoryTest, RemovedTypeLivesWhileAPointerHoldsItsMetaObject)
{
    bool deleted = false;
    COSTypeRepository::addGlobalType(new TestType("gauge", &deleted));
    // The pointer must be taken before the removal, because afterwards the name no longer leads to
    // the meta object.
    COSDataTypePtr held("gauge");
    COSTypeRepository::removeGlobalType(COSNameID("gauge"));
    EXPECT_FALSE(deleted);
    // Being held keeps the object alive but not registered: its link to the parent list is cut at
    // removal, not at the last release.
    EXPECT_FALSE(held->getUp()) << "detached from the list";
    // Letting go of the last reference destroys the meta object and, with it, the type.
    held = nullptr;
    EXPECT_TRUE(deleted);
}

TEST(TypeRepositoryTest, GlobalTypesAreListedInRegistrationOrder)
{
    bool deleted[4];
    COSTypeRepository::addGlobalType(new TestType("t1", &deleted[0]));
    COSTypeRepository::addGlobalType(new TestType("t2", &deleted[1]));
    COSTypeRepository::addGlobalType(new TestType("t3", &deleted[2]));
    // Removing from the middle shows that the remaining entries keep their order: t1, t2, t3
    // becomes t1, t3.
    COSTypeRepository::removeGlobalType(COSNameID("t2"));
    EXPECT_EQ(listedAmong({ "t1", "t2", "t3" }), (std::vector<std::string> { "t1", "t3" }));
    COSTypeRepository::addGlobalType(new TestType("t2", &deleted[3]));
    // A name registered again goes to the end and does not return to its old place, so the order
    // is t1, t3, t2.
    EXPECT_EQ(listedAmong({ "t1", "t2", "t3" }), (std::vector<std::string> { "t1", "t3", "t2" }));
}

TEST(TypeRepositoryTest, NamesWithBlanksAreGlobalIDsAsTheyStand)
{
    // Standard types may already hold the name; otherwise register one.
    bool deleted = false;
    if (!COSDataTypePtr("logical vector"))
        COSTypeRepository::addGlobalType(new TestArrayType("logical vector", &deleted));
    EXPECT_EQ(COSDataTypePtr("logical vector").getID(), COSNameID("logical vector"));
}

using typestest::NamedPackageInfo;

TEST(TypeRepositoryTest, TypesInAPackageAreQualifiedWithItsName)
{
    // The outer package must exist before the inner one can be added relative to it; "q" added to
    // "p" is then found under the full name "p.q".
    COSPackageI::iaddPackage(new NamedPackageInfo("p"));
    COSPackageI* p = COSPackageI::igetPackage(COSNameID("p"));
    ASSERT_NE(p, nullptr);
    p->addRelativePackage(new NamedPackageInfo("q"));
    COSPackageI* q = COSPackageI::igetPackage(COSNameID("p.q"));
    ASSERT_NE(q, nullptr);
    q->init();
    // Adding a child to the type list is done with the list class's own client, fetched here once
    // for all cases.
    const COSClient* listClient = COSClassI::igetClass(getSchemaTypeListClassID(), false)->getClient();

    // Placed under the package's type list the way a package registers its types.
    struct Case {
        const char* name;
        COSNameID id;
    };
    // A named type gets the package name, a dot and its own name. With an empty or null name the
    // ID is the package name alone, without a trailing dot.
    const Case cases[] = { { "C", "p.q.C" }, { "", "p.q" }, { nullptr, "p.q" } };
    for (const Case& c : cases) {
        bool deleted = false;
        const COSDataTypePtr type(COSTypeRepositoryI::createTypeObject(new TestType(c.name, &deleted)));
        // The ID is read after this step, because the qualification comes from the type's place
        // under the package's list and not from the type itself, which knows only "C".
        q->getTypeList()->addChild(listClient, type);
        EXPECT_EQ(type.getID(), c.id) << (c.name ? c.name : "<null>");
    }

    // The repository asks the package of a dotted name it does not hold; a
    // package without such a type, or no package at all, gives null.
    EXPECT_NO_THROW(EXPECT_FALSE(COSTypeRepository::getType(COSNameID("p.q.Missing"))));
    EXPECT_NO_THROW(EXPECT_FALSE(COSTypeRepository::getType(COSNameID("p.nope.C"))));
}

// Registers one type for each combination of capabilities and probes them all, so both a missed
// capability and a falsely reported one show up.
TEST(TypeRepositoryTest, CapabilitiesAreFoundByCrossCast)
{
    bool deleted[3];
    COSTypeRepository::addGlobalType(new TestArrayType("array kind", &deleted[0]));
    COSTypeRepository::addGlobalType(new TestStringType("string kind", &deleted[1]));
    COSTypeRepository::addGlobalType(new TestType("plain kind", &deleted[2]));

    struct Case {
        const char* name;
        bool array;
        bool regexp;
        bool caseInsensitive;
    };
    const Case cases[] = {
        { "array kind", true, false, false },
        { "string kind", false, true, true },
        { "plain kind", false, false, false },
    };
    for (const Case& c : cases) {
        const COSDataTypePtr type(c.name);
        ASSERT_TRUE(type) << c.name;
        EXPECT_EQ(ArrayType::get(type) != nullptr, c.array) << c.name;
        EXPECT_EQ(RegexpComparison::get(type) != nullptr, c.regexp) << c.name;
        EXPECT_EQ(CaseInsensitiveComparison::get(type) != nullptr, c.caseInsensitive) << c.name;
        // None of the three types implements these capabilities, so the probes must answer null in
        // every row.
        EXPECT_EQ(EnumerationType::get(type), nullptr) << c.name;
        EXPECT_EQ(SubPropertyType::get(type), nullptr) << c.name;
        EXPECT_EQ(ByteStreamConversion::get(type), nullptr) << c.name;
    }
    auto* array
        = dynamic_cast<TestArrayType*>(COSDataTypePtrHelper().getObject(COSDataTypePtr("array kind")));
    // The ArrayType part can sit at another address than the start of the object. The static_cast
    // applies that offset, so the comparison is between pointers to the same base part.
    EXPECT_EQ(ArrayType::get(COSDataTypePtr("array kind")), static_cast<ArrayType*>(array))
        << "the probe answers the capability part of the same object";
}

// Lets the registration fail at one allocation after another and checks after each failure that
// nothing has changed, until an attempt succeeds.
TEST(TypeRepositoryTest, FailedRegistrationLeavesRepositoryAndTypeAsTheyWere)
{
    // One registration first, so that the list object and the meta.type
    // class are built: only the registration's own allocations fail below.
    bool warmDeleted = false;
    COSTypeRepository::addGlobalType(new TestType("sturdy", &warmDeleted));
    const COSNameID name("fragile");
    bool deleted = false;
    // Created outside the swept step, so its own allocations are not among those made to fail. The
    // same object is offered again on each attempt, which works only if a failed registration
    // leaves it with the caller.
    auto* type = new TestType("fragile", &deleted);
    long blocksBefore = 0;
    const bool registered = testsupport::failEachAllocationInTurn(
        100, [&] { blocksBefore = utsim::liveBlocks(); }, [&] { COSTypeRepository::addGlobalType(type); },
        [&](long n) {
            // A deleted type would also leave the next attempt with a dangling pointer.
            EXPECT_FALSE(deleted) << "allocation " << n;
            EXPECT_FALSE(COSDataTypePtr(name)) << "allocation " << n;
            EXPECT_TRUE(listedAmong({ "fragile" }).empty()) << "allocation " << n;
            // Compared with the count taken just before this attempt, so a block leaked by a
            // half-finished registration is noticed at the allocation that caused it.
            EXPECT_EQ(utsim::liveBlocks(), blocksBefore) << "allocation " << n;
        });
    ASSERT_TRUE(registered);
    // Checks that the attempt that succeeded registered the very object that went through all the
    // failures.
    EXPECT_EQ(COSDataTypePtrHelper().getObject(COSDataTypePtr(name)), type);
}

} // namespace
} // namespace tesk
