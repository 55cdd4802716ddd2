#include <gtest/gtest.h>

#include "resource/BaseMsgID.h"

#include <cctype>
#include <set>
#include <string>
#include <vector>

namespace {

struct Entry {
    const char* id;
    const char* text;
};

// Every key of every catalogue, with its identifier and text.
std::vector<Entry> allKeys()
{
    std::vector<Entry> keys;
#define X(Name, text) keys.push_back({ component_DOVRIK::catalog_class::key_##Name().getName(), text });
#include "resource/catalog_class.def"
#undef X
#define X(Name, text)                                                                                        \
    keys.push_back(                                                                                          \
        { component_DOVRIK::component_class::catalog_cannotUpdateClass::key_##Name().getName(), text });
#include "resource/catalog_cannotUpdateClass.def"
#undef X
#define X(Name, text)                                                                                        \
    keys.push_back({ component_DOVRIK::component_class::catalog_get::key_##Name().getName(), text });
#include "resource/catalog_get.def"
#undef X
#define X(Name, text) keys.push_back({ DOVRIK::dispatcher::Name().getName(), text });
#include "resource/dispatcher.def"
#undef X
#define X(Name, text) keys.push_back({ DOVRIK::findobj::Name().getName(), text });
#include "resource/findobj.def"
#undef X
#define X(Name, text) keys.push_back({ DOVRIK::load::Name().getName(), text });
#include "resource/load.def"
#undef X
#define X(Name, text) keys.push_back({ DOVRIK::connectivity::Name().getName(), text });
#include "resource/connectivity.def"
#undef X
#define X(Name, text) keys.push_back({ DOVRIK::callback::Name().getName(), text });
#include "resource/callback.def"
#undef X
#define X(Name, text) keys.push_back({ DOVRIK::legacy_two_part::Name().getName(), text });
#include "resource/legacy_two_part.def"
#undef X
#define X(Name, text) keys.push_back({ DOVRIK::ClassText::Name().getName(), text });
#include "resource/ClassText.def"
#undef X
    return keys;
}

TEST(ResourceCatalog, IdentifiersNameTheirCatalogue)
{
    EXPECT_STREQ(
        component_DOVRIK::catalog_class::key_SetProhibited().getName(), "DOVRIK:class:SetProhibited");
    EXPECT_STREQ(component_DOVRIK::component_class::catalog_cannotUpdateClass::key_New().getName(),
        "DOVRIK:cannotUpdateClass:New");
    EXPECT_STREQ(DOVRIK::findobj::InvalidOption().getName(), "DOVRIK:findobj:InvalidOption");
    EXPECT_STREQ(DOVRIK::callback::error().getName(), "DOVRIK:callback:error");
}

// Placeholders must be {0}..{n-1} with none skipped, or an argument would never show.
TEST(ResourceCatalog, EveryTextIsNonEmptyWithContiguousPlaceholders)
{
    std::set<std::string> ids;
    for (const Entry& e : allKeys()) {
        EXPECT_TRUE(ids.insert(e.id).second) << "duplicate " << e.id;
        const std::string text = e.text;
        EXPECT_FALSE(text.empty()) << e.id;
        std::set<int> used;
        for (std::size_t p = text.find('{'); p != std::string::npos; p = text.find('{', p + 1)) {
            if (p + 2 < text.size() && std::isdigit(static_cast<unsigned char>(text[p + 1]))
                && text[p + 2] == '}')
                used.insert(text[p + 1] - '0');
        }
        if (!used.empty()) {
            EXPECT_EQ(*used.rbegin() + 1, static_cast<int>(used.size())) << e.id << ": " << text;
        }
    }
}

TEST(ResourceCatalog, FormatFillsArgumentsAndLeavesOtherBracesAlone)
{
    const resource_core::BaseMsgID key(
        "t:x", "{1}-{0}-{2} {x} {", { resource_core::MsgArg("a"), std::int64_t { -5 } });
    EXPECT_EQ(key.formatText(), "-5-a- {x} {");
    const resource_core::BaseMsgID nullText(
        "t:y", "[{0}]", { resource_core::MsgArg(static_cast<const char*>(nullptr)) });
    EXPECT_EQ(nullText.formatText(), "[]");
}

} // namespace
