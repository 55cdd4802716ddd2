// Hashtable: lookup without insertion, insertion at the chain head, put,
// removal, walk order, key hashing, ownership and allocation failure.
#include <tesk/Hashtable.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include "tests/support/ExpectError.h"

namespace keys {

// A key whose hash the test chooses, to put entries in known buckets.
struct TestKey {
    int id;
    std::uint64_t hash;
};

std::uint64_t hashKey(const TestKey& key)
{
    return key.hash;
}
bool keysEqual(const TestKey& a, const TestKey& b)
{
    return a.id == b.id;
}

} // namespace keys

namespace {

using keys::TestKey;
using tesk::Hashtable;
using testsupport::expectError;

const TestKey kA { 1, 0 };
const TestKey kB { 2, 0 };
const TestKey kC { 3, 0 };

// Every key in the table, in walk order.
template <typename K, typename V>
std::vector<K> walkKeys(const Hashtable<K, V>& table)
{
    std::vector<K> out;
    table.forEach([&](const K& key, const V&) { out.push_back(key); });
    return out;
}

std::vector<int> ids(const std::vector<TestKey>& keys)
{
    std::vector<int> out;
    for (const TestKey& k : keys)
        out.push_back(k.id);
    return out;
}

// One bucket forces every key into the same chain.
class OneBucketTable : public ::testing::Test {
protected:
    Hashtable<TestKey, int> table { 1, -1 };
};

TEST_F(OneBucketTable, AbsentKeyGivesDefaultAndAddsNothing)
{
    table.put(kA, 10);
    EXPECT_EQ(table.get(kB), -1);
    EXPECT_EQ(table.find(kB), nullptr);
    EXPECT_EQ(table.getCount(), 1u);
    EXPECT_EQ(walkKeys(table).size(), 1u);
}

TEST_F(OneBucketTable, IndexOperatorAddsOneEntryHoldingTheDefault)
{
    EXPECT_EQ(table[kA], -1);
    EXPECT_EQ(table.getCount(), 1u);
    table[kA] = 7;
    EXPECT_EQ(table[kA], 7);
    EXPECT_EQ(table.getCount(), 1u);
    EXPECT_EQ(table.get(kA), 7);
}

TEST_F(OneBucketTable, PutReturnsThePreviousValue)
{
    EXPECT_EQ(table.put(kA, 1), -1);
    EXPECT_EQ(table.getCount(), 1u);
    EXPECT_EQ(table.put(kA, 2), 1);
    EXPECT_EQ(table.getCount(), 1u);
    EXPECT_EQ(table.get(kA), 2);
}

TEST_F(OneBucketTable, NewEntriesGoToTheHeadOfTheChain)
{
    table.put(kA, 1);
    table[kB];
    table.put(kC, 3);
    EXPECT_EQ(ids(walkKeys(table)), (std::vector<int> { 3, 2, 1 }));
    // Updating an entry does not move it.
    table.put(kA, 9);
    EXPECT_EQ(ids(walkKeys(table)), (std::vector<int> { 3, 2, 1 }));
}

TEST_F(OneBucketTable, RemovingAnyNodeOfAChainOfThreeKeepsTheOthers)
{
    // Chain order is C, B, A: removes the head, the middle and the tail.
    struct Case {
        TestKey removed;
        std::vector<int> left;
    };
    const Case cases[] = { { kC, { 2, 1 } }, { kB, { 3, 1 } }, { kA, { 3, 2 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed.id);
        Hashtable<TestKey, int> t(1, -1);
        t.put(kA, 1);
        t.put(kB, 2);
        t.put(kC, 3);
        t.remove(c.removed);
        EXPECT_EQ(t.getCount(), 2u);
        EXPECT_EQ(t.get(c.removed), -1);
        EXPECT_EQ(ids(walkKeys(t)), c.left);
        for (int id : c.left)
            EXPECT_EQ(t.get(TestKey { id, 0 }), id);
    }
}

TEST_F(OneBucketTable, RemovingAnAbsentKeyChangesNothing)
{
    table.remove(kA);
    table.put(kA, 1);
    table.put(kB, 2);
    table.remove(kC);
    EXPECT_EQ(table.getCount(), 2u);
    EXPECT_EQ(ids(walkKeys(table)), (std::vector<int> { 2, 1 }));
}

TEST(Hashtable, WalkGoesThroughBucketsInIndexOrderNewestFirst)
{
    Hashtable<TestKey, int> table(3, 0);
    // id: bucket (hash modulo 3)
    const TestKey inserted[] = { { 1, 5 }, { 2, 3 }, { 3, 2 }, { 4, 7 }, { 5, 6 } };
    for (const TestKey& k : inserted)
        table.put(k, k.id);
    EXPECT_EQ(ids(walkKeys(table)), (std::vector<int> { 5, 2, 4, 3, 1 }));
    EXPECT_EQ(table.getBuckets()[1]->key.id, 4);
}

TEST(Hashtable, ClearEmptiesTheTableAndKeepsItUsable)
{
    const long before = utsim::liveBlocks();
    {
        Hashtable<TestKey, int> table(5, 0);
        table.put(kA, 1);
        table.put(TestKey { 9, 4 }, 2);
        table.clear();
        EXPECT_EQ(table.getCount(), 0u);
        EXPECT_TRUE(walkKeys(table).empty());
        EXPECT_EQ(table.getBucketCount(), 5u);
        table.put(kA, 3);
        EXPECT_EQ(table.get(kA), 3);
    }
    EXPECT_EQ(utsim::liveBlocks(), before);
}

class StringKeys : public ::testing::TestWithParam<std::uint32_t> { };

TEST_P(StringKeys, HitByContentWithNullAndEmptyAlike)
{
    Hashtable<const char*, int> table(GetParam(), 0);
    const std::string stored = "alpha";
    const std::string probe = "alpha";
    ASSERT_NE(stored.c_str(), probe.c_str());

    table.put(stored.c_str(), 1);
    EXPECT_EQ(table.get(probe.c_str()), 1);
    EXPECT_EQ(table.get("alphabet"), 0);

    table.put("", 2);
    EXPECT_EQ(table.get(nullptr), 2);
    EXPECT_EQ(table.put(nullptr, 3), 2);
    table[nullptr] = 4;
    EXPECT_EQ(table.get(""), 4);
    EXPECT_EQ(table.getCount(), 2u);

    table.remove(nullptr);
    EXPECT_EQ(table.get(""), 0);
    EXPECT_EQ(table.getCount(), 1u);
}

// One bucket, and counts where the hash of "" would not fall in bucket 0.
INSTANTIATE_TEST_SUITE_P(BucketCounts, StringKeys, ::testing::Values(1u, 51u, 12001u));

TEST(Hashtable, StringBucketIsTheTextHashSeedZero)
{
    Hashtable<const char*, int> table(51, 0);
    table.put("beta", 1);
    EXPECT_NE(table.getBuckets()[ut_hash_string("beta", 0) % 51], nullptr);
    table.put(nullptr, 2);
    EXPECT_NE(table.getBuckets()[0], nullptr);
}

TEST(Hashtable, PointerKeysHashAndCompareByAddress)
{
    struct Object {
        int contents = 0;
    };
    Object objects[2];
    Hashtable<Object*, int> table(7, 0);
    table.put(&objects[0], 1);
    EXPECT_EQ(table.get(&objects[1]), 0);
    table.put(&objects[1], 2);
    EXPECT_EQ(table.get(&objects[0]), 1);
    const auto bucket = reinterpret_cast<std::uintptr_t>(&objects[1]) % 7;
    ASSERT_NE(table.getBuckets()[bucket], nullptr);
    EXPECT_EQ(table.getBuckets()[bucket]->key, &objects[1]);
}

// Records its destruction, so the test can see which values the table
// destroys and in which order.
struct Recorded {
    int id = 0;
    std::vector<int>* log = nullptr;
    Recorded() = default;
    Recorded(int i, std::vector<int>* l)
        : id(i)
        , log(l)
    {
    }
    Recorded(const Recorded&) = default;
    Recorded& operator=(const Recorded&) = default;
    ~Recorded()
    {
        if (log && id)
            log->push_back(id);
    }
};

TEST(Hashtable, DestroysItsValuesAndFreesEverything)
{
    const long before = utsim::liveBlocks();
    std::vector<int> destroyed;
    {
        Hashtable<TestKey, Recorded> table(1);
        table.put(kA, Recorded(1, &destroyed));
        table.put(kB, Recorded(2, &destroyed));
        table.put(kC, Recorded(3, &destroyed));
        destroyed.clear(); // the temporaries

        table.remove(kB);
        EXPECT_EQ(destroyed, std::vector<int> { 2 });
        destroyed.clear();
    }
    // The chain C, A is freed from its tail.
    EXPECT_EQ(destroyed, (std::vector<int> { 1, 3 }));
    EXPECT_EQ(utsim::liveBlocks(), before);
}

TEST(Hashtable, PlainPointerValuesAreNotDeleted)
{
    std::vector<int> destroyed;
    auto first = std::make_unique<Recorded>(1, &destroyed);
    auto second = std::make_unique<Recorded>(2, &destroyed);
    {
        Hashtable<TestKey, Recorded*> table(3);
        table.put(kA, first.get());
        table.remove(kA);
        table.put(kB, second.get());
        EXPECT_EQ(table.put(kB, first.get()), second.get());
    }
    EXPECT_TRUE(destroyed.empty());
    // The objects are still the test's to delete.
    first.reset();
    second.reset();
    EXPECT_EQ(destroyed, (std::vector<int> { 1, 2 }));
}

TEST(Hashtable, FailedNodeAllocationLeavesTheTableUnchanged)
{
    Hashtable<TestKey, int> table(1, -1);
    table.put(kA, 1);
    const long before = utsim::liveBlocks();

    utsim::failAllocationAfter(1);
    EXPECT_THROW(table[kB], tesk::COSOutOfMemoryException);
    utsim::failAllocationAfter(1);
    EXPECT_THROW(table.put(kC, 3), tesk::COSOutOfMemoryException);
    utsim::failAllocationAfter(0);

    EXPECT_EQ(table.getCount(), 1u);
    EXPECT_EQ(ids(walkKeys(table)), std::vector<int> { 1 });
    EXPECT_EQ(utsim::liveBlocks(), before);
    // An update needs no allocation.
    utsim::failAllocationAfter(1);
    EXPECT_EQ(table.put(kA, 2), 1);
    utsim::failAllocationAfter(0);
}

TEST(Hashtable, FailedBucketArrayAllocationRaises)
{
    utsim::failAllocationAfter(1);
    EXPECT_THROW((Hashtable<TestKey, int>(101, 0)), tesk::COSOutOfMemoryException);
    utsim::failAllocationAfter(0);
}

// Guards against a table without buckets that failed only at its first entry, as out of memory.
TEST(Hashtable, TableWithoutBucketsIsRefusedAtConstruction)
{
    const long blocks = utsim::liveBlocks();
    expectError<tesk::COSMsgException>(component_DOVRIK::catalog_class::key_ZeroBucketCount().getName(),
        "A hash table needs at least one bucket.", [] { Hashtable<const char*, int> table(0, 8); });
    EXPECT_EQ(utsim::liveBlocks(), blocks);
}

} // namespace
