#include "vq/vqCore.h"

#include "fl/i18n.h"
#include "resource/BaseMsgID.h"
#include "ut/ut.h"
#include "ut/utLasting.h"

#include <cstdarg>
#include <cstdio>
#include <new>
#include <utility>

namespace {

std::string formatText(const char* format, std::va_list args)
{
    if (!format)
        return {};
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}

std::string catalogText(const resource_core::BaseMsgID& key)
{
    return fl::i18n::to_string(fl::i18n::MessageCatalog::get_message(key, fl::i18n::QzLocale::global()));
}

const char* numberedText(int number)
{
    switch (number) {
    case 2:
        return "Not enough input arguments: the option needs a class name.";
    case 10:
        return "Matrix dimensions must agree.";
    case 15:
        return "The argument must be a character array.";
    case 16:
        return "The name could not be read as text.";
    case 17:
        return "The array could not be grown.";
    case 39:
        return "There are too many types.";
    default:
        return "Array library error.";
    }
}

int gErrorMode = 1;

struct WarningState {
    std::vector<vqsim::Warning> log;
    bool print = false;
};

WarningState& warningState()
{
    return ut::lasting<WarningState>();
}

struct ErrorTexts {
    std::string id;
    std::string text;
};

ErrorTexts& lastError()
{
    return ut::lasting<ErrorTexts>();
}

// The texts the builder makes; short of memory for them, those of the out-of-memory error.
template <class Build>
ErrorTexts textsOrOutOfMemory(Build&& build)
{
    try {
        return build();
    } catch (const std::bad_alloc&) {
        return { vq::kErrOutOfMemory, "Out of memory." };
    }
}

// Records the error, then raises it.
[[noreturn]] void raiseRecorded(ErrorTexts error)
{
    vq::detail::recordLastError(error.id, error.text);
    throw vq::ArrayException(std::move(error.id), std::move(error.text));
}

} // namespace

fl::ustring vq::ArrayException::GetUnicodeMessageTxt() const
{
    return fl::i18n::to_ustring(text_);
}

std::string vq::numberedErrorId(int number)
{
    return "DOVRIK:vq:err" + std::to_string(number);
}

void vqErrMsgId(const resource_core::BaseMsgID& key)
{
    raiseRecorded(textsOrOutOfMemory([&key] {
        return ErrorTexts { key.getName() ? key.getName() : "", catalogText(key) };
    }));
}

void vqErrMsgIdAndTxt(const char* id, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    ErrorTexts error = textsOrOutOfMemory([&] {
        return ErrorTexts { id ? id : "", formatText(format, args) };
    });
    va_end(args);
    raiseRecorded(std::move(error));
}

void vqErrMsg(int number)
{
    raiseRecorded(textsOrOutOfMemory([number] {
        return ErrorTexts { vq::numberedErrorId(number), numberedText(number) };
    }));
}

namespace {

void logWarning(vqsim::Warning warning)
{
    if (warningState().print)
        utPrintf("Warning: %s\n", warning.text.c_str());
    warningState().log.push_back(std::move(warning));
}

} // namespace

void vqWarningMsgId(const resource_core::BaseMsgID& key)
{
    vq::detail::guardAllocation([&key] {
        logWarning({ key.getName() ? key.getName() : "", catalogText(key) });
    });
}

void vqWarningMsgIdAndTxt(const char* id, const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text;
    bool outOfMemory = false;
    try {
        text = formatText(format, args);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    va_end(args);
    if (outOfMemory)
        vq::detail::raiseOutOfMemory();
    vq::detail::guardAllocation([&] { logWarning({ id ? id : "", std::move(text) }); });
}

void vqGetLastErrIdAndMsg(const char** id, const char** msg)
{
    if (id)
        *id = lastError().id.c_str();
    if (msg)
        *msg = lastError().text.c_str();
}

void vq::detail::recordLastError(const std::string& id, const std::string& text) noexcept
{
    ErrorTexts& last = lastError();
    try {
        last.id = id;
        last.text = text;
    } catch (...) {
        last.id.clear();
        last.text.clear();
    }
}

int vqSetErrorMode(int mode)
{
    return std::exchange(gErrorMode, mode);
}

namespace matrix::detail {

void error_minrhs()
{
    vqErrMsgIdAndTxt(vq::kErrMinrhs, "%s", "Not enough input arguments.");
}
void error_maxrhs()
{
    vqErrMsgIdAndTxt(vq::kErrMaxrhs, "%s", "Too many input arguments.");
}
void error_maxlhs()
{
    vqErrMsgIdAndTxt(vq::kErrMaxlhs, "%s", "Too many output arguments.");
}

} // namespace matrix::detail

namespace vqsim {

void clearLastError()
{
    lastError().id.clear();
    lastError().text.clear();
}
int errorMode()
{
    return gErrorMode;
}
const std::vector<Warning>& warnings()
{
    return warningState().log;
}
void clearWarnings()
{
    warningState().log.clear();
}
void setPrintWarnings(bool on)
{
    warningState().print = on;
}

} // namespace vqsim
