// IndexedTextTable: a chained table of texts with an index beside it that grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include <tesk/Hashtable.h>

#include "foundation/NodeIndex.h"
#include "foundation/TextHash.h"

namespace tesk {

/// A Hashtable keyed by texts, whose bucket count stays what it was made with, and beside it an
/// index of its nodes that grows with the entries, so that a lookup costs the same with twenty
/// thousand texts as with two thousand. Only a text of the same hash is compared. Reading never
/// allocates; a failed insertion changes nothing.
template <typename V>
class IndexedTextTable {
public:
    using Entries = Hashtable<const char*, V>;
    using Bucket = typename Entries::Bucket;

    IndexedTextTable(std::uint32_t bucketCount, const V& defaultValue)
        : entries_(bucketCount, defaultValue)
    {
    }
    IndexedTextTable(const IndexedTextTable&) = delete;
    IndexedTextTable& operator=(const IndexedTextTable&) = delete;

    /// The node holding the text, or null.
    Bucket* find(const char* text) const
    {
        const Slot* slot = slotOf(text, hashOf(text));
        return slot ? slot->node : nullptr;
    }

    /// The text's value, or the default value when the text is absent.
    const V& get(const char* text) const
    {
        const Bucket* node = find(text);
        return node ? node->value : entries_.getDefaultValue();
    }

    /// Stores the value under the text and returns the value the text had, or the default
    /// value when the text was new. The key must live as long as its entry.
    V put(const char* text, V value)
    {
        const std::uint64_t hash = hashOf(text);
        if (const Slot* slot = slotOf(text, hash)) {
            V old(std::move(slot->node->value));
            slot->node->value = std::move(value);
            return old;
        }
        index_.reserveOneMore();
        entries_.put(text, std::move(value));
        index_.insert(Slot { hash, entries_.find(text), {} });
        return entries_.getDefaultValue();
    }

    /// Takes the text's entry out; an absent text changes nothing.
    void remove(const char* text)
    {
        const Slot* const found = slotOf(text, hashOf(text));
        if (!found)
            return;
        index_.erase(found);
        entries_.remove(text);
    }

    std::uint32_t getCount() const { return entries_.getCount(); }

private:
    using Index = NodeIndex<Bucket>;
    using Slot = typename Index::Slot;
    // Most tables hold the names of a whole context: thousands from the start.
    static constexpr std::size_t kFirstCapacity = 1024;

    // Not the chained table's hash, which fixes the walk: the index's is its own, and costs a step
    // per word of the text rather than per character.
    static std::uint64_t hashOf(const char* text) { return hashTextWords(text); }

    const Slot* slotOf(const char* text, std::uint64_t hash) const
    {
        return index_.find(
            hash, [text](const Bucket* node) { return HashKeyTraits<const char*>::equal(node->key, text); });
    }

    Entries entries_;
    Index index_ { kFirstCapacity };
};

} // namespace tesk
