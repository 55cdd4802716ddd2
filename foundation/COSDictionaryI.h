// COSDictionaryI: the name dictionary that the context holds by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

#include "foundation/IndexedTextTable.h"

namespace tesk {

/// Text to item, with a fixed 12001 buckets. Each entry's key is the text
/// pointer of its item's own name, so the key lives exactly as long as the
/// item; the dictionary owns the chain nodes, the items own themselves. An
/// index beside the buckets keeps a lookup as fast with many names as with few.
class COSDictionaryI {
public:
    static constexpr std::uint32_t kBucketCount = 12001;

    COSDictionaryI();
    COSDictionaryI(const COSDictionaryI&) = delete;
    COSDictionaryI& operator=(const COSDictionaryI&) = delete;

    // Interning and lookup in the context's dictionary.
    static COSNameID getNameID(const char* text);
    static COSNameID getNameID(const char* text, unsigned long start, unsigned long end);
    static COSNameID queryNameID(const char* text);
    static COSNameID queryNameID(const char* text, unsigned long start, unsigned long end);
    static COSString getString(const COSNameID& name);

    /// Unlinks and frees the entry of the text; the text itself is not freed.
    void remove(const char* text) noexcept;

    /// Entries now in the table.
    std::uint32_t getCount() const { return table_.getCount(); }

    /// The name of a text that is neither null nor empty, entered when new.
    COSNameID intern(const char* text)
    {
        const Recent& recent = recentSlotOf(text);
        if (recent.item && recent.text == text && std::strcmp(text, recent.item->name.getText()) == 0)
            return COSNameID(reinterpret_cast<long>(recent.item));
        return internSearched(text);
    }

private:
    /// intern without a remembered item: the table's search, then add.
    [[gnu::noinline]] COSNameID internSearched(const char* text);
    /// Enters a text that is not a name yet; apart, so that the hit of intern stays small.
    [[gnu::noinline]] COSNameID add(const char* text);
    COSNameID lookup(const char* text) const;

    /// The items last found, by the address of the caller's characters: a loop that interns the
    /// same text finds its item with one comparison of the characters, without the hash and the
    /// search. The characters are compared every time, since a caller's buffer may hold another
    /// text now. Entries hold no count: every removal from the table clears them.
    struct Recent {
        const char* text;
        COSDictionaryItem* item;
    };
    static constexpr std::size_t kRecentSlots = 4;

    Recent& recentSlotOf(const char* text)
    {
        return recent_[(reinterpret_cast<std::uintptr_t>(text) >> 4) % kRecentSlots];
    }

    IndexedTextTable<COSDictionaryItem*> table_;
    Recent recent_[kRecentSlots] {};
};

} // namespace tesk
