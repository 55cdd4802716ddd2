#include "foundation/COSDictionaryI.h"

#include <cstring>
#include <new>

#include <tesk/COSDictionary.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include "foundation/COSContextI.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

COSDictionaryI& threadDictionary()
{
    return COSContextI::igetThreadContext()->getDictionary();
}

/// The characters [start, end) of a text, zero-terminated. Parts that fit
/// stay on the stack, so that interning a part that is already a name does
/// not allocate; longer ones go to a temporary string.
class TextPart {
public:
    TextPart(const char* text, unsigned long start, unsigned long end)
    {
        // Only characters before the terminator exist: a part reaching past
        // it ends there, and one starting past it is "". A part that ends
        // before it starts holds no characters either.
        std::size_t length = 0;
        if (start < end && strnlen(text, start) == start)
            length = strnlen(text + start, end - start);
        char* target = inline_;
        if (length >= sizeof(inline_)) {
            spill_.allocate(length);
            target = spill_.getBuffer();
        }
        if (length)
            std::memcpy(target, text + start, length);
        target[length] = '\0';
        text_ = target;
    }
    TextPart(const TextPart&) = delete;
    TextPart& operator=(const TextPart&) = delete;

    const char* get() const { return text_; }

private:
    char inline_[256];
    COSString spill_;
    const char* text_ = nullptr;
};

} // namespace

COSDictionaryI::COSDictionaryI()
    : table_(kBucketCount, nullptr)
{
}

COSNameID COSDictionaryI::lookup(const char* text) const
{
    COSDictionaryItem* item = table_.get(text);
    return COSNameID(reinterpret_cast<long>(item));
}

COSNameID COSDictionaryI::internSearched(const char* text)
{
    // Most texts are names already: the hit takes the item straight from its node.
    if (const auto* node = table_.find(text)) {
        recentSlotOf(text) = Recent { text, node->value };
        return COSNameID(reinterpret_cast<long>(node->value));
    }
    return add(text);
}

COSNameID COSDictionaryI::add(const char* text)
{
    void* block = utCalloc(1, sizeof(COSDictionaryItem));
    if (!block)
        throw COSOutOfMemoryException();
    auto* item = new (block) COSDictionaryItem { this, COSString(), 0 };
    OnFailure undo([item, block] {
        item->~COSDictionaryItem();
        utFree(block);
    });
    item->name = COSString(text);
    table_.put(item->name.getText(), item);
    undo.dismiss();
    return COSNameID(reinterpret_cast<long>(item));
}

void COSDictionaryI::remove(const char* text) noexcept
{
    for (Recent& recent : recent_)
        recent = Recent {};
    table_.remove(text);
}

namespace {

[[gnu::always_inline]] inline COSNameID nameOfText(const char* text)
{
    if (!text || !*text)
        return COSNameID();
    return threadDictionary().intern(text);
}

} // namespace

COSNameID COSDictionaryI::getNameID(const char* text)
{
    return nameOfText(text);
}

// Here rather than with the other constructors, so that a name interned again (by name in a
// loop) is one frame: the dictionary's remembered item, then one comparison of the characters.
COSNameID::COSNameID(const char* text)
    : COSNameID(nameOfText(text))
{
}

COSNameID::COSNameID(const COSString& text)
    : COSNameID(nameOfText(text.getText()))
{
}

COSNameID COSDictionaryI::getNameID(const char* text, unsigned long start, unsigned long end)
{
    if (!text)
        return COSNameID();
    TextPart part(text, start, end);
    return threadDictionary().intern(part.get());
}

COSNameID COSDictionaryI::queryNameID(const char* text)
{
    return threadDictionary().lookup(text);
}

COSNameID COSDictionaryI::queryNameID(const char* text, unsigned long start, unsigned long end)
{
    if (!text)
        return threadDictionary().lookup(nullptr);
    TextPart part(text, start, end);
    return threadDictionary().lookup(part.get());
}

COSString COSDictionaryI::getString(const COSNameID& name)
{
    return name;
}

void COSDictionaryItem::free() noexcept
{
    dictionary->remove(name.getText());
    name.release();
    this->~COSDictionaryItem();
    utFree(this);
}

COSNameID COSDictionary::getNameID(const char* text)
{
    return COSDictionaryI::getNameID(text);
}

COSNameID COSDictionary::getNameID(const char* text, unsigned long start, unsigned long end)
{
    return COSDictionaryI::getNameID(text, start, end);
}

COSNameID COSDictionary::queryNameID(const char* text)
{
    return COSDictionaryI::queryNameID(text);
}

COSNameID COSDictionary::queryNameID(const char* text, unsigned long start, unsigned long end)
{
    return COSDictionaryI::queryNameID(text, start, end);
}

COSString COSDictionary::getString(const COSNameID& name)
{
    return COSDictionaryI::getString(name);
}

} // namespace tesk
