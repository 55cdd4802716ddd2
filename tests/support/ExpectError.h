// The one error expectation of the tests: a call raises an error of a class, with a message
// identifier and a message text, both written out by the test.
#pragma once

#include <fl/except.h>

#include <gtest/gtest.h>

#include <exception>
#include <source_location>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace testsupport {

/// The readable name of a type, for failure messages.
std::string typeName(const std::type_info& type);

/// Whether the error is an E.
template <class E>
bool isA(const fl::except::IUserException& error)
{
    if constexpr (std::is_base_of_v<E, fl::except::IUserException>)
        return true;
    else
        return dynamic_cast<const E*>(&error) != nullptr;
}

/// Expects call to raise an E (or a class derived from it) whose identifier is id and whose
/// message is exactly message. The message is the catalogue text with its arguments filled in,
/// written as a literal: building it with the library's formatter would let a wrong format pass.
/// Failures name the line of the caller.
template <class E, class Call>
void expectError(const std::string& id, const std::string& message, Call&& call,
    const std::source_location where = std::source_location::current())
{
    static_assert(
        std::is_base_of_v<fl::except::IUserException, E>, "an error with an identifier and a message");
    const testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "expectError");
    try {
        std::forward<Call>(call)();
    } catch (const fl::except::IUserException& error) {
        if (isA<E>(error)) {
            EXPECT_EQ(error.GetID(), id);
            EXPECT_EQ(error.GetMessageTxt(), message);
        } else {
            ADD_FAILURE() << "expected " << typeName(typeid(E)) << ", got " << typeName(typeid(error)) << " "
                          << error.GetID() << ": " << error.GetMessageTxt();
        }
        return;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "expected " << typeName(typeid(E)) << ", got " << typeName(typeid(error)) << ": "
                      << error.what();
        return;
    }
    ADD_FAILURE() << "no error, expected " << typeName(typeid(E)) << " " << id;
}

} // namespace testsupport
