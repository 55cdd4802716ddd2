#include "dispatcher/TranslatedException.h"

#include "fl/i18n.h"

#include <exception>
#include <utility>

namespace Brennick::Dispatcher {

NamedFuncException::NamedFuncException(std::string functionName, std::string id, std::string text)
    : functionName_(std::move(functionName))
    , id_(std::move(id))
    , text_(std::move(text))
{
}

fl::ustring NamedFuncException::GetUnicodeMessageTxt() const
{
    return fl::i18n::to_ustring(text_);
}

void CreateAndThrowTranslatedException(const char* functionName, const char* id, const char* text)
{
    if (std::exception_ptr handled = std::current_exception()) {
        try {
            std::rethrow_exception(handled);
        } catch (const INamedFuncException&) {
            throw;
        } catch (...) {
        }
    }
    throw NamedFuncException(functionName ? functionName : "", id ? id : "", text ? text : "");
}

} // namespace Brennick::Dispatcher
