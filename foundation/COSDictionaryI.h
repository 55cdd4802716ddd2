// COSDictionaryI: the name dictionary that the context holds by value.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/Hashtable.h>

namespace tesk {

/// Text to item, with a fixed 12001 buckets. Each entry's key is the text
/// pointer of its item's own name, so the key lives exactly as long as the
/// item; the dictionary owns the chain nodes, the items own themselves.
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

private:
    COSNameID intern(const char* text);
    /// Enters a text that is not a name yet; apart, so that the hit of intern stays small.
    [[gnu::noinline]] COSNameID add(const char* text);
    COSNameID lookup(const char* text) const;

    Hashtable<const char*, COSDictionaryItem*> table_;
};

} // namespace tesk
