// IndexedTextTable: a chained table of texts with an index beside it that grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include <tesk/COSMsgException.h>
#include <tesk/Hashtable.h>
#include <ut/ut.h>

namespace tesk {

/// A Hashtable keyed by texts, whose bucket count stays what it was made with, and beside it an
/// open-addressing index of its nodes that doubles as entries come, so that a lookup costs the
/// same with twenty thousand texts as with two thousand. Each index slot keeps its text's hash:
/// only a text of the same hash is compared. Reading never allocates; a failed insertion
/// changes nothing.
template <typename V>
class IndexedTextTable {
public:
    using Entries = Hashtable<const char*, V>;
    using Bucket = typename Entries::Bucket;

    IndexedTextTable(std::uint32_t bucketCount, const V& defaultValue)
        : entries_(bucketCount, defaultValue)
    {
    }
    ~IndexedTextTable() { utFree(slots_); }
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
        reserveOneMore();
        entries_.put(text, std::move(value));
        place(Slot { hash, entries_.find(text) });
        ++count_;
        return entries_.getDefaultValue();
    }

    /// Takes the text's entry out; an absent text changes nothing.
    void remove(const char* text)
    {
        const Slot* const found = slotOf(text, hashOf(text));
        if (!found)
            return;
        std::size_t hole = static_cast<std::size_t>(found - slots_);
        // The later slots of the run move back over the hole unless their home lies after it,
        // so that every entry stays reachable from its home with no marks left behind.
        for (std::size_t next = (hole + 1) & mask_; slots_[next].node; next = (next + 1) & mask_) {
            const std::size_t home = slots_[next].hash & mask_;
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot {};
        --count_;
        entries_.remove(text);
    }

    std::uint32_t getCount() const { return entries_.getCount(); }

private:
    struct Slot {
        std::uint64_t hash;
        Bucket* node;
    };
    static constexpr std::size_t kFirstCapacity = 1024;

    static std::uint64_t hashOf(const char* text) { return HashKeyTraits<const char*>::hash(text); }

    const Slot* slotOf(const char* text, std::uint64_t hash) const
    {
        if (!slots_)
            return nullptr;
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (!slot.node)
                return nullptr;
            if (slot.hash == hash && HashKeyTraits<const char*>::equal(slot.node->key, text))
                return &slot;
        }
    }

    // Makes room for one more entry, at most three quarters full, before anything changes.
    void reserveOneMore()
    {
        const std::size_t capacity = slots_ ? mask_ + 1 : 0;
        if ((count_ + 1) * 4 <= capacity * 3)
            return;
        const std::size_t grown = capacity ? capacity * 2 : kFirstCapacity;
        auto* const slots = static_cast<Slot*>(utCalloc(grown, sizeof(Slot)));
        if (!slots)
            throw COSOutOfMemoryException();
        Slot* const old = std::exchange(slots_, slots);
        mask_ = grown - 1;
        for (std::size_t i = 0; i < capacity; ++i) {
            if (old[i].node)
                place(old[i]);
        }
        utFree(old);
    }

    void place(const Slot& slot)
    {
        std::size_t at = slot.hash & mask_;
        while (slots_[at].node)
            at = (at + 1) & mask_;
        slots_[at] = slot;
    }

    Entries entries_;
    Slot* slots_ = nullptr;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
};

} // namespace tesk
