#include "fl/except.h"
#include "fl/i18n.h"

#include "resource/BaseMsgID.h"

namespace fl::except {

std::string IUserException::GetMessageTxt() const
{
    return fl::i18n::to_string(GetUnicodeMessageTxt());
}

} // namespace fl::except

namespace fl::i18n {

const QzLocale& QzLocale::global()
{
    static const QzLocale locale;
    return locale;
}

ustring MessageCatalog::get_message(const resource_core::BaseMsgID& key, const QzLocale&)
{
    return to_ustring(key.formatText());
}

// The catalogue texts are plain ASCII/UTF-8; code units above 0x7F pass through byte-wise.
std::string to_string(const ustring& text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t c : text)
        out.push_back(static_cast<char>(c));
    return out;
}

ustring to_ustring(const std::string& text)
{
    ustring out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

} // namespace fl::i18n
