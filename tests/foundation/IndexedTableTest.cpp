// IndexedTable: the chained table's walk order kept beside the growing index, lookups, marks,
// removal, and failed insertions.
#include "foundation/IndexedTable.h"

#include <gtest/gtest.h>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include <string>
#include <vector>

namespace {

using tesk::Hashtable;
using tesk::IndexedTable;

/// Marks the even keys.
struct Even {
    bool operator()(const int& key) const noexcept { return key % 2 == 0; }
};

/// The intern-free key of these tests: an int hashes as itself.
template <typename Table>
std::vector<int> walk(const Table& table)
{
    std::vector<int> keys;
    table.forEach([&](const int& key, const long&) { keys.push_back(key); });
    return keys;
}

constexpr std::uint32_t kBuckets = 7;

} // namespace

template <>
struct tesk::HashKeyTraits<int> {
    static std::uint64_t hash(const int& key) { return static_cast<std::uint64_t>(key); }
    static bool equal(const int& a, const int& b) { return a == b; }
};

namespace {

// More entries than buckets, some removed and some replaced: lookups answer as the plain table
// does, and the walk is the plain table's.
TEST(IndexedTable, AnswersAndWalksAsThePlainTable)
{
    IndexedTable<int, long, Even> indexed(kBuckets, -1);
    Hashtable<int, long> plain(kBuckets, -1);
    for (int key = 0; key < 60; ++key) {
        EXPECT_EQ(indexed.put(key, key * 10), plain.put(key, key * 10));
    }
    for (int key = 0; key < 60; key += 3) {
        indexed.remove(key);
        plain.remove(key);
    }
    for (int key = 1; key < 60; key += 5)
        EXPECT_EQ(indexed.put(key, -key), plain.put(key, -key));
    indexed.remove(1000); // absent: nothing changes
    EXPECT_EQ(indexed.getCount(), plain.getCount());
    EXPECT_EQ(walk(indexed), walk(plain));
    for (int key = -1; key < 62; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(indexed.get(key), plain.get(key));
        EXPECT_EQ(indexed.find(key) != nullptr, plain.find(key) != nullptr);
        EXPECT_EQ(indexed.getMarked(key), key % 2 == 0 ? plain.get(key) : -1);
    }
    indexed.clear();
    EXPECT_EQ(indexed.getCount(), 0u);
    EXPECT_EQ(indexed.get(4), -1);
    indexed.put(4, 40);
    EXPECT_EQ(indexed.get(4), 40);
}

// Every allocation of an insertion failed in turn: the table is left as it was, and the
// insertion that is let through enters the key.
TEST(IndexedTable, FailedInsertionLeavesTheTableAsItWas)
{
    IndexedTable<int, long> table(kBuckets, -1);
    table.put(1, 10);
    for (long failing = 1;; ++failing) {
        utsim::failAllocationAfter(failing);
        bool failed = false;
        try {
            table.put(8, 80);
        } catch (const tesk::COSOutOfMemoryException&) {
            failed = true;
        }
        utsim::failAllocationAfter(0);
        if (!failed)
            break;
        SCOPED_TRACE(failing);
        EXPECT_EQ(table.getCount(), 1u);
        EXPECT_EQ(table.get(8), -1);
        EXPECT_EQ(walk(table), std::vector<int> { 1 });
    }
    EXPECT_EQ(table.get(8), 80);
    EXPECT_EQ(walk(table), (std::vector<int> { 8, 1 }));
    // A replacement needs no allocation.
    utsim::failAllocationAfter(1);
    EXPECT_EQ(table.put(8, 81), 80);
    utsim::failAllocationAfter(0);
}

} // namespace
