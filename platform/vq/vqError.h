// Errors and warnings raised through the array library.
#pragma once

#include "fl/except.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace resource_core {
class BaseMsgID;
}

namespace vq {

// The one error type of the array library: a user error carrying an identifier and a text.
class ArrayException final : public fl::except::Exception<fl::except::IUserException, std::exception> {
public:
    ArrayException(std::string id, std::string text)
        : id_(std::move(id))
        , text_(std::move(text))
    {
    }

    ArrayException* clone() const override { return new ArrayException(*this); }
    [[noreturn]] void rethrow() const override { throw *this; }
    const char* what() const noexcept override { return text_.c_str(); }
    std::string GetID() const override { return id_; }
    fl::ustring GetUnicodeMessageTxt() const override;

private:
    std::string id_;
    std::string text_;
};

// Identifiers of the errors the array library raises on its own account.
inline constexpr const char* kErrMinrhs = "DOVRIK:minrhs";
inline constexpr const char* kErrMaxrhs = "DOVRIK:maxrhs";
inline constexpr const char* kErrMaxlhs = "DOVRIK:maxlhs";
inline constexpr const char* kErrUndefinedFunction = "DOVRIK:vq:undefinedFunction";
inline constexpr const char* kErrNullArray = "DOVRIK:vq:nullArray";
inline constexpr const char* kErrInvalidArray = "DOVRIK:vq:invalidArray";
inline constexpr const char* kErrContainedArray = "DOVRIK:vq:containedArray";
inline constexpr const char* kErrWrongClass = "DOVRIK:vq:wrongClass";
inline constexpr const char* kErrIndexOutOfRange = "DOVRIK:vq:indexOutOfRange";
inline constexpr const char* kErrInvalidArgument = "DOVRIK:vq:invalidArgument";
inline constexpr const char* kErrInvalidSize = "DOVRIK:vq:invalidSize";
inline constexpr const char* kErrInvalidData = "DOVRIK:vq:invalidData";
inline constexpr const char* kErrInvalidField = "DOVRIK:vq:invalidField";
inline constexpr const char* kErrOutOfMemory = "DOVRIK:vq:outOfMemory";

// The identifier of numbered error n: "DOVRIK:vq:err<n>".
std::string numberedErrorId(int number);

} // namespace vq

// The error for a catalogue key: its identifier and its catalogue text.
[[noreturn]] void vqErrMsgId(const resource_core::BaseMsgID& key);
[[noreturn]] void vqErrMsgIdAndTxt(const char* id, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The array library's numbered errors.
[[noreturn]] void vqErrMsg(int number);
// Logs the warning for a catalogue key and returns.
void vqWarningMsgId(const resource_core::BaseMsgID& key);
// Logs a warning under the identifier with the formatted text and returns.
void vqWarningMsgIdAndTxt(const char* id, const char* format, ...) __attribute__((format(printf, 2, 3)));
// The identifier and message of the last error: one raised through the functions above or a user
// error that left a function called through a handle. Both are "" while there is none; the
// texts stay valid until the next error.
void vqGetLastErrIdAndMsg(const char** id, const char** msg);
// Sets how the environment reports errors raised through the array library and returns the
// mode before; callers that expect failures switch it (0 quiet, -1 around cleanup code) and
// restore it. Here errors raise in every mode; the mode is kept for the callers to restore.
int vqSetErrorMode(int mode);

namespace matrix::detail {
[[noreturn]] void error_minrhs();
[[noreturn]] void error_maxrhs();
[[noreturn]] void error_maxlhs();
} // namespace matrix::detail

namespace vqsim {

struct Warning {
    std::string id;
    std::string text;
    bool operator==(const Warning&) const = default;
};

// Every warning since the last clear, oldest first.
const std::vector<Warning>& warnings();
void clearWarnings();
// Forgets the last error, as if none had been raised.
void clearLastError();
// The error mode now; 1 until someone sets it.
int errorMode();
// Warnings are also printed ("Warning: <text>" through utPrintf) while this is on; off at start.
void setPrintWarnings(bool on);

} // namespace vqsim
