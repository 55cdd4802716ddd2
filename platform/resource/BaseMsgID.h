// Resource stand-in: a catalogue key with its arguments, and the key classes of the catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace resource_core {

// One argument of a key: a text or a 64-bit integer.
struct MsgArg {
    MsgArg(std::string t)
        : text(std::move(t))
    {
    }
    MsgArg(const char* t)
        : text(t ? t : "")
    {
    }
    MsgArg(std::int64_t v)
        : text(std::to_string(v))
    {
    }
    MsgArg(int v)
        : MsgArg(static_cast<std::int64_t>(v))
    {
    }
    MsgArg(long long v)
        : MsgArg(static_cast<std::int64_t>(v))
    {
    }
    MsgArg(unsigned long v)
        : MsgArg(static_cast<std::int64_t>(v))
    {
    }
    std::string text;
};

// A catalogue key: its identifier, its English template and the arguments it was built with.
class BaseMsgID {
public:
    BaseMsgID(const char* name, const char* text, std::vector<MsgArg> args)
        : name_(name)
        , text_(text)
        , args_(std::move(args))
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

} // namespace resource_core

// Key classes: one per catalogue entry, built from the entry lists. A key is built with its
// arguments (texts or 64-bit integers).
#define RESOURCE_DEFINE_KEY_CLASS(Class, id, text)                                                           \
    class Class : public ::resource_core::BaseMsgID {                                                        \
    public:                                                                                                  \
        template <class... A>                                                                                \
        requires(std::is_constructible_v<::resource_core::MsgArg, A> && ...) explicit Class(A&&... a)        \
            : ::resource_core::BaseMsgID(id, text,                                                           \
                std::vector<::resource_core::MsgArg> { ::resource_core::MsgArg(std::forward<A>(a))... })     \
        {                                                                                                    \
        }                                                                                                    \
    };
// The class system's catalogues name their classes key_<Name>.
#define RESOURCE_DEFINE_KEY(ns, Name, text) RESOURCE_DEFINE_KEY_CLASS(key_##Name, ns #Name, text)
// Other catalogues use the bare name.
#define RESOURCE_DEFINE_BARE_KEY(ns, Name, text) RESOURCE_DEFINE_KEY_CLASS(Name, ns #Name, text)

namespace component_DOVRIK::catalog_class {
#define X(Name, text) RESOURCE_DEFINE_KEY("DOVRIK:class:", Name, text)
#include "resource/catalog_class.def"
#undef X
} // namespace component_DOVRIK::catalog_class

namespace component_DOVRIK::component_class::catalog_cannotUpdateClass {
#define X(Name, text) RESOURCE_DEFINE_KEY("DOVRIK:cannotUpdateClass:", Name, text)
#include "resource/catalog_cannotUpdateClass.def"
#undef X
} // namespace component_DOVRIK::component_class::catalog_cannotUpdateClass

namespace component_DOVRIK::component_class::catalog_get {
#define X(Name, text) RESOURCE_DEFINE_KEY("DOVRIK:get:", Name, text)
#include "resource/catalog_get.def"
#undef X
} // namespace component_DOVRIK::component_class::catalog_get

namespace DOVRIK::dispatcher {
#define X(Name, text) RESOURCE_DEFINE_BARE_KEY("DOVRIK:dispatcher:", Name, text)
#include "resource/dispatcher.def"
#undef X
} // namespace DOVRIK::dispatcher

namespace DOVRIK::findobj {
#define X(Name, text) RESOURCE_DEFINE_BARE_KEY("DOVRIK:findobj:", Name, text)
#include "resource/findobj.def"
#undef X
} // namespace DOVRIK::findobj

namespace DOVRIK::load {
#define X(Name, text) RESOURCE_DEFINE_BARE_KEY("DOVRIK:load:", Name, text)
#include "resource/load.def"
#undef X
} // namespace DOVRIK::load

namespace DOVRIK::connectivity {
#define X(Name, text) RESOURCE_DEFINE_BARE_KEY("DOVRIK:connectivity:", Name, text)
#include "resource/connectivity.def"
#undef X
} // namespace DOVRIK::connectivity

namespace DOVRIK::callback {
#define X(Name, text) RESOURCE_DEFINE_BARE_KEY("DOVRIK:callback:", Name, text)
#include "resource/callback.def"
#undef X
} // namespace DOVRIK::callback

namespace DOVRIK::legacy_two_part {
#define X(Name, text) RESOURCE_DEFINE_BARE_KEY("DOVRIK:legacy_two_part:", Name, text)
#include "resource/legacy_two_part.def"
#undef X
} // namespace DOVRIK::legacy_two_part

namespace DOVRIK::ClassText {
#define X(Name, text) RESOURCE_DEFINE_BARE_KEY("DOVRIK:ClassText:", Name, text)
#include "resource/ClassText.def"
#undef X
} // namespace DOVRIK::ClassText
