// The comparisons that find a property by an inexact name in a class's sorted property names.
#pragma once

#include <cstddef>
#include <cstring>
#include <strings.h>

#include "classes/COSClassI.h"

namespace tesk {

/// Compares the given text with one property name; 0 when the name matches, negative when the
/// text sorts before it. A null text stands for the empty text.
class COSClassI::CompFcn {
public:
    explicit CompFcn(const char* text) noexcept
        : text_(orEmpty(text))
    {
    }
    CompFcn(const CompFcn&) = delete;
    CompFcn& operator=(const CompFcn&) = delete;

    virtual int compare(const char* name) = 0;
    /// Whether the neighbouring name makes the match ambiguous.
    virtual bool isAmbiguous(const char* match, const char* neighbour) = 0;
    virtual ~CompFcn() = default;

protected:
    static const char* orEmpty(const char* text) noexcept { return text ? text : ""; }

    const char* text_;
};

class COSClassI::FullComp final : public COSClassI::CompFcn {
public:
    using CompFcn::CompFcn;
    int compare(const char* name) override { return std::strcmp(text_, orEmpty(name)); }
    bool isAmbiguous(const char*, const char*) override { return false; }
};

class COSClassI::FullCompi final : public COSClassI::CompFcn {
public:
    using CompFcn::CompFcn;
    int compare(const char* name) override { return strcasecmp(text_, orEmpty(name)); }
    bool isAmbiguous(const char*, const char*) override { return false; }
};

/// Matches the names that begin with the text, ignoring case. A longer match is ambiguous when
/// its neighbour begins with the text too: the caller named neither exactly.
class COSClassI::TruncCompi : public COSClassI::CompFcn {
public:
    explicit TruncCompi(const char* text) noexcept
        : CompFcn(text)
        , length_(std::strlen(text_))
    {
    }
    int compare(const char* name) override { return strncasecmp(text_, orEmpty(name), length_); }
    bool isAmbiguous(const char* match, const char* neighbour) override
    {
        return compare(neighbour) == 0 && std::strlen(orEmpty(match)) != length_;
    }

protected:
    std::size_t length_;
};

class COSClassI::TruncComp final : public COSClassI::TruncCompi {
public:
    using TruncCompi::TruncCompi;
    int compare(const char* name) override { return std::strncmp(text_, orEmpty(name), length_); }
};

} // namespace tesk
