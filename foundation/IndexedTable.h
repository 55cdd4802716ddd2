// IndexedTable: a chained table of fixed bucket count with an index beside it that grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include <tesk/Hashtable.h>

#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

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
        const auto found = index_.find(key);
        return found == index_.end() ? entries_.getDefaultValue() : found->second.node->value;
    }

    /// The node holding the key, or null.
    Bucket* find(const K& key) const
    {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : found->second.node;
    }

    /// As get, for a key whose mark is set only; the default value for every other key.
    const V& getMarked(const K& key) const
    {
        const auto found = index_.find(key);
        return found == index_.end() || !found->second.marked ? entries_.getDefaultValue()
                                                              : found->second.node->value;
    }

    /// Stores the value under the key and returns the value the key had, or the default value
    /// when the key was new.
    V put(const K& key, V value)
    {
        if (const auto found = index_.find(key); found != index_.end()) {
            V old(std::move(found->second.node->value));
            found->second.node->value = std::move(value);
            return old;
        }
        entries_.put(key, std::move(value));
        OnFailure unlink([&] { entries_.remove(key); });
        translateOutOfMemory([&] { index_.emplace(key, Slot { entries_.find(key), Mark()(key) }); });
        return entries_.getDefaultValue();
    }

    /// Takes the key's entry out; an absent key changes nothing.
    void remove(const K& key)
    {
        // Out of the index first: the chain node may hold the last reference to the key.
        if (index_.erase(key) != 0)
            entries_.remove(key);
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
    struct Slot {
        Bucket* node;
        bool marked;
    };
    struct KeyHash {
        std::size_t operator()(const K& key) const
        {
            return static_cast<std::size_t>(HashKeyTraits<K>::hash(key));
        }
    };
    struct KeyEqual {
        bool operator()(const K& a, const K& b) const { return HashKeyTraits<K>::equal(a, b); }
    };

    Entries entries_;
    std::unordered_map<K, Slot, KeyHash, KeyEqual> index_;
};

} // namespace tesk
