// Client identities and the access rule: the standard clients, the plain
// levels for each kind of client, the listed-classes form, and the plain
// predicates built on them.
#include <tesk/COSClient.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/MemberAccess.h>

namespace {

using tesk::COSClient;
using tesk::COSNameID;
using tesk::ExtendedMemberAccess;
using tesk::MemberAccess;

MemberAccess level(int value)
{
    return static_cast<MemberAccess>(value);
}

TEST(StandardClients, AreTwoFixedIdentitiesWithoutAClass)
{
    const COSClient* publicClient = COSGetPublicClient();
    const COSClient* systemClient = COSGetSystemClient();
    ASSERT_NE(publicClient, nullptr);
    ASSERT_NE(systemClient, nullptr);
    EXPECT_NE(publicClient, systemClient);
    EXPECT_EQ(COSGetPublicClient(), publicClient);
    EXPECT_EQ(COSGetSystemClient(), systemClient);
    EXPECT_TRUE(publicClient->getClassID().isEmpty());
    EXPECT_TRUE(systemClient->getClassID().isEmpty());

    EXPECT_TRUE(COSIsSystemClient(systemClient));
    EXPECT_FALSE(COSIsSystemClient(publicClient));
    EXPECT_FALSE(COSIsSystemClient(nullptr));
}

// The plain rule for every kind of client that needs no loaded class.
// Class "A" is the class that defines the member unless a case names "B".
TEST(PlainAccess, GrantsEachClientItsLevels)
{
    COSNameID a("A");
    COSNameID b("B");
    COSClient codeOfA(a, false);

    struct Client {
        const char* name;
        const COSClient* client;
    };
    const Client publicClient { "public", COSGetPublicClient() };
    const Client systemClient { "system", COSGetSystemClient() };
    const Client ownCode { "code of A", &codeOfA };

    struct Case {
        Client who;
        const COSNameID* definingClass;
        std::vector<int> granted;
        std::vector<int> refused;
    };
    const Case cases[] = {
        { publicClient, &a, { 0 }, { 1, 2, 3, 4, 5, -1, 6 } },
        { systemClient, &a, { 0, 1, 2 }, { 3, 4, 5, -1, 6 } },
        // Not the constructor client of A, so immutable stays closed.
        { ownCode, &a, { 0, 1, 2 }, { 3, 4, 5, -1 } },
        { ownCode, &b, { 0 }, { 1, 2, 3, 4, 5 } },
    };

    for (const Case& c : cases) {
        for (int value : c.granted) {
            SCOPED_TRACE(std::string(c.who.name) + " on " + c.definingClass->getText() + ", level "
                + std::to_string(value));
            EXPECT_TRUE(c.who.client->doesClientHaveAccess(*c.definingClass, level(value)));
        }
        for (int value : c.refused) {
            SCOPED_TRACE(std::string(c.who.name) + " on " + c.definingClass->getText() + ", level "
                + std::to_string(value));
            EXPECT_FALSE(c.who.client->doesClientHaveAccess(*c.definingClass, level(value)));
        }
    }
}

// A member whose defining class is unknown carries the empty class ID; the
// empty ID of the public client must not count as that class's own code.
TEST(PlainAccess, EmptyClassIDIsNobodysOwnClass)
{
    const COSClient* publicClient = COSGetPublicClient();
    COSNameID none;
    for (int value : { 1, 2, 3 }) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(publicClient->doesClientHaveAccess(none, level(value)));
    }
    EXPECT_TRUE(publicClient->doesClientHaveAccess(none, tesk::kPublicAccess));
    EXPECT_FALSE(COSIsPrivateClient(publicClient, none));
    EXPECT_FALSE(COSIsProtectedClient(publicClient, none));
}

TEST(ExtendedAccess, ListedClassesGrantOnlySubclassesOfTheList)
{
    COSNameID a("A");
    COSClient codeOfA(a, false);
    const COSClient* everyone[] = { COSGetPublicClient(), COSGetSystemClient(), &codeOfA };

    ExtendedMemberAccess emptyList(tesk::kListedClassesAccess);
    ExtendedMemberAccess listingA(tesk::kListedClassesAccess);
    listingA.grantedClasses.insert(a);

    for (const COSClient* client : everyone) {
        EXPECT_FALSE(client->doesClientHaveAccess(emptyList, a));
    }
    // Neither the system flag nor being the defining class opens the list.
    EXPECT_FALSE(COSGetPublicClient()->doesClientHaveAccess(listingA, a));
    EXPECT_FALSE(COSGetSystemClient()->doesClientHaveAccess(listingA, a));
}

TEST(ExtendedAccess, OtherLevelsFollowThePlainRuleAndIgnoreTheSets)
{
    COSNameID a("A");
    ExtendedMemberAccess privateListingA(tesk::kPrivateAccess);
    privateListingA.grantedClasses.insert(a);
    privateListingA.otherClasses.insert(a);

    EXPECT_TRUE(COSGetSystemClient()->doesClientHaveAccess(privateListingA, a));
    EXPECT_FALSE(COSGetPublicClient()->doesClientHaveAccess(privateListingA, a));
    EXPECT_TRUE(COSGetPublicClient()->doesClientHaveAccess(ExtendedMemberAccess(), a));
    EXPECT_FALSE(COSGetSystemClient()->doesClientHaveAccess(ExtendedMemberAccess(tesk::kNoAccess), a));
}

TEST(ClientPredicates, PrivateAndProtectedClients)
{
    COSNameID a("A");
    COSNameID b("B");
    COSClient codeOfA(a, false);

    EXPECT_TRUE(COSIsPrivateClient(COSGetSystemClient(), a));
    EXPECT_TRUE(COSIsProtectedClient(COSGetSystemClient(), a));
    EXPECT_TRUE(COSIsPrivateClient(&codeOfA, a));
    EXPECT_TRUE(COSIsProtectedClient(&codeOfA, a));
    EXPECT_FALSE(COSIsPrivateClient(&codeOfA, b));
    EXPECT_FALSE(COSIsProtectedClient(&codeOfA, b));
    EXPECT_FALSE(COSIsPrivateClient(COSGetPublicClient(), a));
    EXPECT_FALSE(COSIsProtectedClient(COSGetPublicClient(), a));
    EXPECT_FALSE(COSIsPrivateClient(nullptr, a));
    EXPECT_FALSE(COSIsProtectedClient(nullptr, a));
}

TEST(ExtendedMemberAccessValue, EqualOnLevelAndBothSets)
{
    COSNameID a("A");
    ExtendedMemberAccess base(tesk::kListedClassesAccess);
    base.grantedClasses.insert(a);

    ExtendedMemberAccess same = base;
    ExtendedMemberAccess otherLevel = base;
    otherLevel.access = tesk::kPrivateAccess;
    ExtendedMemberAccess otherGranted = base;
    otherGranted.grantedClasses.insert(COSNameID("B"));
    ExtendedMemberAccess otherSecond = base;
    otherSecond.otherClasses.insert(a);

    EXPECT_EQ(base, same);
    EXPECT_NE(base, otherLevel);
    EXPECT_NE(base, otherGranted);
    EXPECT_NE(base, otherSecond);
    EXPECT_EQ(ExtendedMemberAccess().access, tesk::kPublicAccess);
}

} // namespace
