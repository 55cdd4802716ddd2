// FolderNameBuffer: the text of a package or class folder's name ("+name", "@name") or a part
// of a dotted name, without an allocation for the usual short names.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "foundation/OutOfMemory.h"

namespace tesk {

/// Holds a sign (none when '\0') followed by a name, terminated; up to 63 characters live in
/// the object itself, longer texts on the heap.
class FolderNameBuffer {
public:
    static constexpr std::size_t kInlineSize = 64;

    FolderNameBuffer(char sign, std::string_view name)
        : size_(name.size() + (sign ? 1 : 0))
    {
        char* text = inline_;
        if (size_ + 1 > kInlineSize) {
            translateOutOfMemory([&] { heap_ = std::make_unique<char[]>(size_ + 1); });
            text = heap_.get();
        }
        char* at = text;
        if (sign)
            *at++ = sign;
        if (!name.empty())
            std::memcpy(at, name.data(), name.size());
        text[size_] = '\0';
    }
    FolderNameBuffer(const FolderNameBuffer&) = delete;
    FolderNameBuffer& operator=(const FolderNameBuffer&) = delete;

    const char* c_str() const { return heap_ ? heap_.get() : inline_; }
    std::size_t size() const { return size_; }

private:
    std::size_t size_;
    std::unique_ptr<char[]> heap_;
    char inline_[kInlineSize];
};

} // namespace tesk
