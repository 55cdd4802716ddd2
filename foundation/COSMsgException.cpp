/*
 * Builds the toolkit's exceptions, which carry a message text and an id. The text comes either
 * from the message catalog by key or from a numbered, formatted message, and is fixed at
 * construction. clone and rethrow let code holding only a base reference copy or throw again
 * without losing the class.
 */
#include <tesk/COSMsgException.h>

#include <fl/i18n.h>
#include <ut/ut.h>

#include <array>
#include <cstdarg>

namespace tesk {

namespace {

// The numbered form formats into a buffer of this size; longer texts are cut.
constexpr std::size_t kNumberedMessageBufferSize = 4096;

} // namespace

COSMsgException::COSMsgException(const resource_core::BaseMsgID& key)
    : message_(getI18nTextID(key))
    , id_(key.getName() ? key.getName() : "")
{
}

COSMsgException::COSMsgException(const char* id, unsigned long number, ...)
{
    // Registered on every use: the utilities library accepts the same table again.
    ut_mem_add_primary_message_table(utGetMemoryContext(), &getNumberedMessageTable());
    // Zero-filled, so the message is empty text if the formatter writes nothing.
    std::array<char, kNumberedMessageBufferSize> buffer {};
    std::va_list args;
    va_start(args, number);
    ut_vsprintm(utGetMessageContext(), buffer.data(), buffer.size(), number, args);
    va_end(args);
    message_ = buffer.data();
    id_ = id ? id : "";
}

COSMsgException::~COSMsgException() noexcept = default;

COSMsgException* COSMsgException::clone() const
{
    return new COSMsgException(*this);
}

void COSMsgException::rethrow() const
{
    // Throws the class named here, so a derived class needs its own override to keep its type.
    throw COSMsgException(*this);
}

const char* COSMsgException::what() const noexcept
{
    // The message text is not given here; getMessage returns it.
    return std::exception::what();
}

std::string COSMsgException::GetID() const
{
    return id_;
}

fl::ustring COSMsgException::GetUnicodeMessageTxt() const
{
    return fl::i18n::to_ustring(message_);
}

const char* COSMsgException::getID() const
{
    // Points into this object's own string, so it ends with the exception.
    return id_.c_str();
}

const char* COSMsgException::getMessage() const
{
    return message_.c_str();
}

COSOutOfMemoryException::COSOutOfMemoryException()
    : COSMsgException(Key())
{
}

COSOutOfMemoryException::~COSOutOfMemoryException() noexcept = default;

COSOutOfMemoryException* COSOutOfMemoryException::clone() const
{
    return new COSOutOfMemoryException(*this);
}

void COSOutOfMemoryException::rethrow() const
{
    throw COSOutOfMemoryException(*this);
}

void OutOfMemoryCheck(void* p)
{
    if (!p)
        throw COSOutOfMemoryException();
}

ENoElements::~ENoElements() noexcept = default;

ENoElements* ENoElements::clone() const
{
    return new ENoElements(*this);
}

void ENoElements::rethrow() const
{
    throw ENoElements(*this);
}

const char* ENoElements::what() const noexcept
{
    return std::exception::what();
}

AbstractPropertyException::~AbstractPropertyException() noexcept = default;

#define TESK_DEFINE_MSG_EXCEPTION(Name, Base, KeyName) Name::~Name() noexcept = default;
// Each class in the list gets its destructor here; Base and KeyName go unused.
TESK_MSG_EXCEPTIONS(TESK_DEFINE_MSG_EXCEPTION)
#undef TESK_DEFINE_MSG_EXCEPTION

std::string getI18nTextID(const resource_core::BaseMsgID& key)
{
    // Looked up under the global locale of the moment; a later locale change leaves returned texts
    // alone.
    return fl::i18n::to_string(fl::i18n::MessageCatalog::get_message(key, fl::i18n::QzLocale::global()));
}

void writeI18nTextID(const resource_core::BaseMsgID& key)
{
    // The fixed format keeps a percent sign in the text, as in "50%", from being read as a
    // conversion.
    utPrintf("%s", getI18nTextID(key).c_str());
}

} // namespace tesk
