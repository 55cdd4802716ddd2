// COSString: a reference-counted text shared without interning.
#pragma once

#include <cstdint>
#include <string>

#include <tesk/Export.h>

namespace tesk {

/// One pointer to a shared block (count, text pointer, characters) or null.
/// Copies share the block; the last holder frees it. The characters are not
/// meant to change once the block is shared. A null string has no text; an
/// empty string is a block holding "".
class TESK_API COSString {
public:
    COSString() noexcept = default;
    /// A copy of the text in a block of its own; a null text gives the null string.
    COSString(const char* text);
    COSString(const COSString& other) noexcept;
    COSString(COSString&& other) noexcept;
    ~COSString() { release(); }

    COSString& operator=(const COSString& other) noexcept;
    COSString& operator=(COSString&& other) noexcept;

    /// Makes this string a fresh block for n characters (count 1, terminated
    /// at n) that the caller fills through getBuffer; an earlier block is let
    /// go first. Raises COSOutOfMemoryException when the block cannot be had.
    void allocate(unsigned long n);
    /// Gives back this value's share of the block and makes it the null string.
    void release() noexcept;

    /// The characters, or null for the null string.
    const char* getText() const noexcept { return block_ ? block_->text : nullptr; }
    /// The characters to fill after allocate; null for the null string.
    char* getBuffer() noexcept { return block_ ? block_->text : nullptr; }
    bool isNull() const noexcept { return block_ == nullptr; }
    /// How many COSString values share the block (0 for the null string).
    std::uint32_t getCount() const noexcept { return block_ ? block_->count : 0; }

private:
    struct Block {
        std::uint32_t count;
        char* text;
        // The characters follow in the same allocation.
    };

    Block* block_ = nullptr;
};

/// Message arguments: the null string reads as "".
inline std::string msgText(const COSString& text)
{
    const char* characters = text.getText();
    return characters ? std::string(characters) : std::string();
}

// Hash-table keys by text, like `const char*` keys: null and "" land together.
TESK_API std::uint64_t hashKey(const COSString& key) noexcept;
TESK_API bool keysEqual(const COSString& a, const COSString& b) noexcept;

} // namespace tesk
