// hashTextWords: the same hash for the same characters wherever they lie, every character
// counted, and nothing read past a text's end.
#include "foundation/TextHash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

using tesk::hashTextWords;

// A copy in a block of exactly its size, so that the address sanitizer sees a read past the end.
std::unique_ptr<char[]> exactCopy(const std::string& text)
{
    std::unique_ptr<char[]> copy(new char[text.size() + 1]);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    return copy;
}

// Every length from the empty text across the short forms and several words: each prefix of a
// text, and the prefix with its last character changed, hash apart from all the others.
TEST(TextHash, EveryCharacterCountsAndNothingPastTheEndIsRead)
{
    const std::string text = "BenchLookup1250.with.a.longer.package.part";
    std::set<std::uint64_t> seen;
    for (std::size_t length = 0; length <= text.size(); ++length) {
        SCOPED_TRACE(length);
        const std::string prefix = text.substr(0, length);
        const auto copy = exactCopy(prefix);
        const std::uint64_t hash = hashTextWords(copy.get());
        EXPECT_EQ(hash, hashTextWords(prefix.c_str()));
        EXPECT_TRUE(seen.insert(hash).second);
        if (length > 0) {
            std::string changed = prefix;
            changed.back() = '#';
            EXPECT_TRUE(seen.insert(hashTextWords(exactCopy(changed).get())).second);
        }
    }
    EXPECT_EQ(hashTextWords(nullptr), hashTextWords(""));
}

} // namespace
