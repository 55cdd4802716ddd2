// Resource stand-in: a catalogue key with its arguments, and the key classes of the catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace resource_core {

// One argument of a key: a text or a 64-bit integer.
struct MsgArg {
    MsgArg(std::string t) : text(std::move(t)) {}
    MsgArg(const char* t) : text(t ? t : "") {}
    MsgArg(std::int64_t v) : text(std::to_string(v)), isNumber(true) {}
    MsgArg(int v) : MsgArg(static_cast<std::int64_t>(v)) {}
    MsgArg(long long v) : MsgArg(static_cast<std::int64_t>(v)) {}
    MsgArg(unsigned long v) : MsgArg(static_cast<std::int64_t>(v)) {}
    std::string text;
    bool isNumber = false;
};

// A catalogue key: its identifier, its English template and the arguments it was built with.
class BaseMsgID {
public:
    BaseMsgID(const char* name, const char* text, std::vector<MsgArg> args)
        : name_(name), text_(text), args_(std::move(args))
    {
    }
    virtual ~BaseMsgID() = default;

    // The message identifier, such as "DOVRIK:class:SetProhibited".
    const char* getName() const { return name_; }
    // The template, with {0}, {1}, ... for the arguments.
    const char* getTemplate() const { return text_; }
    const std::vector<MsgArg>& getArgs() const { return args_; }
    // The template with its placeholders filled; a missing argument fills as "".
    std::string formatText() const;

private:
    const char* name_;
    const char* text_;
    std::vector<MsgArg> args_;
};

}  // namespace resource_core

// Key classes: one per catalogue entry, built from the entry lists.
#define RESOURCE_DEFINE_KEY(ns, Name, text)                                                        \
    class key_##Name : public ::resource_core::BaseMsgID {                                         \
    public:                                                                                        \
        template <class... A>                                                                      \
        explicit key_##Name(A&&... a)                                                              \
            : ::resource_core::BaseMsgID(ns #Name, text,                                           \
                                         std::vector<::resource_core::MsgArg>{                     \
                                             ::resource_core::MsgArg(std::forward<A>(a))...})      \
        {                                                                                          \
        }                                                                                          \
    };

namespace component_DOVRIK::catalog_class {
#define X(Name, text) RESOURCE_DEFINE_KEY("DOVRIK:class:", Name, text)
#include "resource/catalog_class.def"
#undef X
}  // namespace component_DOVRIK::catalog_class
