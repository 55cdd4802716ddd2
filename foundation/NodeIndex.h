// NodeIndex: an open-addressing index of the nodes of a chained table, kept beside it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

namespace tesk {

/// Nothing kept in a slot beside the hash and the node.
struct NoSlotExtra { };

/// Power-of-two slots probed in order from a home that the key's hash picks, at most three
/// quarters full and doubling as entries come, so that finding a node costs the same with ten
/// thousand entries as with ten, and never divides. The home comes from the high bits of the hash
/// times an odd constant, so that hashes that are addresses (low bits all zero) spread as well as
/// any. Each slot keeps its key's hash, compared before the key, and a value of the table's own.
/// Reading never allocates; making room is the only step that can fail, and a failure leaves the
/// index as it was.
template <typename Node, typename Extra = NoSlotExtra>
class NodeIndex {
public:
    struct Slot {
        std::uint64_t hash;
        Node* node;
        [[no_unique_address]] Extra extra;
    };

    explicit NodeIndex(std::size_t firstCapacity)
        : firstCapacity_(firstCapacity)
    {
    }
    ~NodeIndex() { utFree(slots_); }
    NodeIndex(const NodeIndex&) = delete;
    NodeIndex& operator=(const NodeIndex&) = delete;

    /// The slot whose hash is the one given and whose node `matches`, or null.
    template <typename Matches>
    const Slot* find(std::uint64_t hash, Matches&& matches) const
    {
        if (!slots_)
            return nullptr;
        for (std::size_t at = homeOf(hash);; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (!slot.node)
                return nullptr;
            if (slot.hash == hash && matches(slot.node))
                return &slot;
        }
    }

    /// Makes room for one more slot before anything changes; COSOutOfMemoryException when there
    /// is none.
    void reserveOneMore()
    {
        const std::size_t capacity = slots_ ? mask_ + 1 : 0;
        if ((count_ + 1) * 4 <= capacity * 3)
            return;
        const std::size_t grown = capacity ? capacity * 2 : firstCapacity_;
        auto* const slots = static_cast<Slot*>(utCalloc(grown, sizeof(Slot)));
        if (!slots)
            throw COSOutOfMemoryException();
        Slot* const old = std::exchange(slots_, slots);
        mask_ = grown - 1;
        shift_ = 64 - static_cast<unsigned>(__builtin_ctzll(grown));
        for (std::size_t i = 0; i < capacity; ++i) {
            if (old[i].node)
                place(old[i]);
        }
        utFree(old);
    }

    /// Enters a slot, in room reserved before.
    void insert(const Slot& slot)
    {
        place(slot);
        ++count_;
    }

    /// Takes out a slot that find answered.
    void erase(const Slot* found)
    {
        std::size_t hole = static_cast<std::size_t>(found - slots_);
        // The later slots of the run move back over the hole unless their home lies after it,
        // so that every entry stays reachable from its home with no marks left behind.
        for (std::size_t next = (hole + 1) & mask_; slots_[next].node; next = (next + 1) & mask_) {
            const std::size_t home = homeOf(slots_[next].hash);
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = Slot {};
        --count_;
    }

    /// Takes out every slot; the room stays.
    void clear()
    {
        if (slots_)
            std::fill(slots_, slots_ + mask_ + 1, Slot {});
        count_ = 0;
    }

private:
    static constexpr std::uint64_t kSpread = 0x9E3779B97F4A7C15ull;

    std::size_t homeOf(std::uint64_t hash) const
    {
        return static_cast<std::size_t>((hash * kSpread) >> shift_);
    }

    void place(const Slot& slot)
    {
        std::size_t at = homeOf(slot.hash);
        while (slots_[at].node)
            at = (at + 1) & mask_;
        slots_[at] = slot;
    }

    Slot* slots_ = nullptr;
    std::size_t mask_ = 0;
    unsigned shift_ = 63;
    std::size_t count_ = 0;
    std::size_t firstCapacity_;
};

} // namespace tesk
