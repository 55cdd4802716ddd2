// Foundation stand-in: the exception interfaces every library of the environment shares.
#pragma once

#include <boost/exception/exception.hpp>

#include <exception>
#include <string>

namespace fl {

// The foundation's 16-bit string.
using ustring = std::u16string;

namespace except {

// Every exception of the environment; clone and rethrow let errors cross library borders.
class IException : public virtual boost::exception_detail::clone_base {
public:
    ~IException() noexcept override = default;
    IException* clone() const override = 0;
    void rethrow() const override = 0;
    virtual const char* what() const noexcept = 0;
};

// An error meant for the user: it carries an identifier and a message text.
class IUserException : public virtual IException {
public:
    // The message identifier, such as "DOVRIK:class:SetProhibited".
    virtual std::string GetID() const = 0;
    virtual ustring GetUnicodeMessageTxt() const = 0;
    // The narrow message text.
    std::string GetMessageTxt() const;
};

// An error that stays inside the libraries; it has no message for the user.
class IInternalException : public virtual IException { };

// Joins an interface with a standard exception type; what() stays the standard one.
template <class Base, class Std = std::exception>
class Exception : public Base, public Std {
public:
    Exception() = default;
    Exception(const Exception&) = default;
    ~Exception() noexcept override = default;
    const char* what() const noexcept override { return Std::what(); }
};

} // namespace except
} // namespace fl
