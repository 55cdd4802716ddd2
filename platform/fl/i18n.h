// Foundation stand-in: access to the message catalogue and string conversions.
#pragma once

#include "fl/except.h"

#include <string>

namespace resource_core {
class BaseMsgID;
}

namespace fl::i18n {

class QzLocale {
public:
    static const QzLocale& global();
};

class MessageCatalog {
public:
    // The text of the key in the locale, its numbered placeholders filled with the key's arguments.
    static ustring get_message(const resource_core::BaseMsgID& key, const QzLocale& locale);
};

std::string to_string(const ustring& text);
ustring to_ustring(const std::string& text);

} // namespace fl::i18n
