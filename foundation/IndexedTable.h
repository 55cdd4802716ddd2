// IndexedTable: a chained table of fixed bucket count with an index beside it that grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include <tesk/Hashtable.h>

#include "foundation/NodeIndex.h"

namespace tesk {

/// Marks no entry; the default of IndexedTable.
template <typename K>
struct NoIndexMark {
    bool operator()(const K&) const noexcept { return false; }
};

/// A Hashtable whose walk (buckets in index order, each chain newest first) stays what callers
/// see, with an index of its nodes beside it that grows with the entries, so that a lookup costs
/// the same however many entries the table holds. Each index entry also keeps a mark that Mark
/// computes from the key once, when the key is entered. Reading never allocates; a failed
/// insertion changes nothing.
template <typename K, typename V, typename Mark = NoIndexMark<K>>
class IndexedTable {
public:
    using Entries = Hashtable<K, V>;
    using Bucket = typename Entries::Bucket;

    explicit IndexedTable(std::uint32_t bucketCount, const V& defaultValue = V())
        : entries_(bucketCount, defaultValue)
    {
    }
    IndexedTable(const IndexedTable&) = delete;
    IndexedTable& operator=(const IndexedTable&) = delete;

    /// The key's value, or the default value when the key is absent.
    const V& get(const K& key) const
    {
        const Slot* found = slotOf(key);
        return found ? found->node->value : entries_.getDefaultValue();
    }

    /// The node holding the key, or null.
    Bucket* find(const K& key) const
    {
        const Slot* found = slotOf(key);
        return found ? found->node : nullptr;
    }

    /// As get, for a key whose mark is set only; the default value for every other key.
    const V& getMarked(const K& key) const
    {
        const Slot* found = slotOf(key);
        return found && found->extra.marked ? found->node->value : entries_.getDefaultValue();
    }

    /// Stores the value under the key and returns the value the key had, or the default value
    /// when the key was new.
    V put(const K& key, V value)
    {
        const std::uint64_t hash = HashKeyTraits<K>::hash(key);
        if (const Slot* found = slotOf(key, hash)) {
            V old(std::move(found->node->value));
            found->node->value = std::move(value);
            return old;
        }
        index_.reserveOneMore();
        entries_.put(key, std::move(value));
        index_.insert(Slot { hash, entries_.find(key), { Mark()(key) } });
        return entries_.getDefaultValue();
    }

    /// Takes the key's entry out; an absent key changes nothing.
    void remove(const K& key)
    {
        // Out of the index first: the chain node may hold the last reference to the key.
        if (const Slot* found = slotOf(key)) {
            index_.erase(found);
            entries_.remove(key);
        }
    }

    /// Destroys every entry; the bucket count stays.
    void clear()
    {
        index_.clear();
        entries_.clear();
    }

    std::uint32_t getCount() const { return entries_.getCount(); }

    /// Calls fn(key, value) for every entry in the chained table's walk order. The table must
    /// not change during the walk.
    template <typename Fn>
    void forEach(Fn&& fn) const
    {
        entries_.forEach(std::forward<Fn>(fn));
    }

private:
    struct Marked {
        bool marked;
    };
    using Index = NodeIndex<Bucket, Marked>;
    using Slot = typename Index::Slot;
    // Most tables hold a package's classes: a few.
    static constexpr std::size_t kFirstCapacity = 16;

    const Slot* slotOf(const K& key) const { return slotOf(key, HashKeyTraits<K>::hash(key)); }
    const Slot* slotOf(const K& key, std::uint64_t hash) const
    {
        return index_.find(
            hash, [&key](const Bucket* node) { return HashKeyTraits<K>::equal(node->key, key); });
    }

    Entries entries_;
    Index index_ { kFirstCapacity };
};

} // namespace tesk
