#include <tesk/COSString.h>

#include <cstdint>
#include <cstring>
#include <utility>

#include <tesk/COSMsgException.h>
#include <tesk/Hashtable.h>
#include <ut/ut.h>

namespace tesk {

COSString::COSString(const char* text)
{
    if (!text)
        return;
    const std::size_t length = utStrlen(text);
    allocate(length);
    std::memcpy(block_->text, text, length + 1);
}

COSString::COSString(const COSString& other) noexcept
    : block_(other.block_)
{
    if (block_)
        ++block_->count;
}

COSString::COSString(COSString&& other) noexcept
    : block_(std::exchange(other.block_, nullptr))
{
}

COSString& COSString::operator=(const COSString& other) noexcept
{
    // Share first, then let go, so that assigning a string to itself is safe.
    if (other.block_)
        ++other.block_->count;
    Block* old = std::exchange(block_, other.block_);
    if (old && --old->count == 0)
        utFree(old);
    return *this;
}

COSString& COSString::operator=(COSString&& other) noexcept
{
    if (this != &other) {
        release();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

void COSString::allocate(unsigned long n)
{
    // A length this large cannot be had; refusing it here keeps the size
    // computation below from wrapping round to a small block.
    if (n > SIZE_MAX - sizeof(Block) - 1)
        throw COSOutOfMemoryException();
    auto* block = static_cast<Block*>(utMalloc(sizeof(Block) + n + 1));
    if (!block)
        throw COSOutOfMemoryException();
    block->count = 1;
    block->text = reinterpret_cast<char*>(block + 1);
    block->text[n] = '\0';
    release();
    block_ = block;
}

void COSString::release() noexcept
{
    Block* old = std::exchange(block_, nullptr);
    if (old && --old->count == 0)
        utFree(old);
}

std::uint64_t hashKey(const COSString& key) noexcept
{
    return hashKey(key.getText());
}

bool keysEqual(const COSString& a, const COSString& b) noexcept
{
    return keysEqual(a.getText(), b.getText());
}

} // namespace tesk
