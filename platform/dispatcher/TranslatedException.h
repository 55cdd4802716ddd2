// The dispatcher's errors at its boundary: a user error re-raised under the function it left.
#pragma once

#include "fl/except.h"

#include <string>

namespace Brennick::Dispatcher {

// A user error that names the function it came from.
class INamedFuncException : public virtual fl::except::IUserException {
public:
    virtual std::string GetFunctionName() const = 0;
};

// The dispatcher's own one: what CreateAndThrowTranslatedException raises.
class NamedFuncException final : public fl::except::Exception<INamedFuncException, std::exception> {
public:
    NamedFuncException(std::string functionName, std::string id, std::string text);

    NamedFuncException* clone() const override { return new NamedFuncException(*this); }
    [[noreturn]] void rethrow() const override { throw *this; }
    const char* what() const noexcept override { return text_.c_str(); }
    std::string GetID() const override { return id_; }
    fl::ustring GetUnicodeMessageTxt() const override;
    std::string GetFunctionName() const override { return functionName_; }

private:
    std::string functionName_;
    std::string id_;
    std::string text_;
};

// Raises the error of the function with the identifier and text; null texts count as "". Called
// while an error that already names its function is being handled, it lets that one pass on
// unchanged instead, so an error keeps the name of the innermost function it left.
[[noreturn]] void CreateAndThrowTranslatedException(
    const char* functionName, const char* id, const char* text);

} // namespace Brennick::Dispatcher
