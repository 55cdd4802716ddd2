// COSNameID: an interned name, compared, hashed and ordered by identity.
#pragma once

#include <cstdint>
#include <utility>

#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

class COSDictionaryI;

/// One interned text in the name dictionary. Every COSNameID on the item
/// holds one count; when the last one lets go the text leaves the dictionary
/// and the item is freed, so interning the text again may give a new identity.
class TESK_API COSDictionaryItem {
public:
    COSDictionaryI* dictionary;
    /// The item's own copy of the text; its characters are the dictionary's key.
    COSString name;
    std::int64_t count;

    void incr() noexcept { ++count; }
    /// Drops one count; at zero the item leaves its dictionary and is freed.
    /// Inline for the common case: name copies come and go on every lookup.
    void decr() noexcept
    {
        if (--count == 0)
            free();
    }

private:
    void free() noexcept;
};

/// Adds one count to the item; null is ignored.
void acquireDictionaryItem(long item) noexcept;
/// Drops one count of the item; null is ignored.
void releaseDictionaryItem(long item) noexcept;

/// A one-pointer handle on a dictionary item; the null pointer is the empty
/// name ID. Two name IDs are equal exactly when they hold the same item, so
/// comparing, hashing and ordering cost one integer operation and never
/// touch the text. Sets and maps of name IDs iterate in item-address order.
class TESK_API COSNameID {
public:
    COSNameID() noexcept = default;
    /// Takes the given item pointer (0 gives the empty name ID).
    explicit COSNameID(long item) noexcept
        : item_(toItem(item))
    {
        acquire(item_);
    }
    /// Interns the text; a null or empty text gives the empty name ID.
    COSNameID(const char* text);
    COSNameID(const COSString& text);
    /// Interns the characters [start, end) of the text. Callers split dotted
    /// names with it: (name, 0, last dot) and (name, last dot + 1, length).
    /// A part with start at or past end is the name "" (not the empty name ID).
    COSNameID(const char* text, unsigned long start, unsigned long end);
    COSNameID(const COSString& text, unsigned long start, unsigned long end);

    COSNameID(const COSNameID& other) noexcept
        : item_(other.item_)
    {
        acquire(item_);
    }
    COSNameID(COSNameID&& other) noexcept
        : item_(other.item_)
    {
        other.item_ = nullptr;
    }
    ~COSNameID() { releaseItem(item_); }

    // The new item is taken before the old one goes, so self-assignment is safe.
    COSNameID& operator=(const COSNameID& other) noexcept { return assignItem(other.item_); }
    COSNameID& operator=(COSNameID&& other) noexcept
    {
        if (this == &other)
            return *this;
        COSDictionaryItem* old = item_;
        item_ = other.item_;
        other.item_ = nullptr;
        releaseItem(old);
        return *this;
    }
    COSNameID& operator=(long item) noexcept { return assignItem(toItem(item)); }

    /// The item pointer: the name's identity while some name ID holds it.
    operator long() const noexcept { return reinterpret_cast<long>(item_); }
    /// The name's text sharing the item's block; the null string for the empty ID.
    operator COSString() const noexcept { return item_ ? item_->name : COSString(); }

    bool isEmpty() const noexcept { return item_ == nullptr; }
    /// The text, or null for the empty ID; valid while this name ID lives.
    const char* getText() const noexcept { return item_ ? item_->name.getText() : nullptr; }

    friend bool operator==(const COSNameID& a, const COSNameID& b) noexcept { return a.item_ == b.item_; }
    /// By the signed value of the identity, never by text.
    friend bool operator<(const COSNameID& a, const COSNameID& b) noexcept { return long(a) < long(b); }
    // Comparing with a text would intern it on every call: intern once instead.
    friend bool operator==(const COSNameID&, const char*) = delete;

private:
    static COSDictionaryItem* toItem(long item) noexcept
    {
        return reinterpret_cast<COSDictionaryItem*>(item);
    }
    static void acquire(COSDictionaryItem* item) noexcept
    {
        if (item)
            item->incr();
    }
    static void releaseItem(COSDictionaryItem* item) noexcept
    {
        if (item)
            item->decr();
    }
    COSNameID& assignItem(COSDictionaryItem* item) noexcept
    {
        acquire(item);
        COSDictionaryItem* old = item_;
        item_ = item;
        releaseItem(old);
        return *this;
    }

    COSDictionaryItem* item_ = nullptr;
};

inline void acquireDictionaryItem(long item) noexcept
{
    if (item)
        reinterpret_cast<COSDictionaryItem*>(item)->incr();
}

inline void releaseDictionaryItem(long item) noexcept
{
    if (item)
        reinterpret_cast<COSDictionaryItem*>(item)->decr();
}

// Hash-table keys by identity.
inline std::uint64_t hashKey(const COSNameID& key) noexcept
{
    return static_cast<std::uint64_t>(static_cast<unsigned long>(long(key)));
}

inline bool keysEqual(const COSNameID& a, const COSNameID& b) noexcept
{
    return a == b;
}

} // namespace tesk
