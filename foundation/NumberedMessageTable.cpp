// The numbered message table: 279 printf-style messages of facility 0x33, kept for the
// environment's other libraries through the numbered constructor of COSMsgException.
#include <tesk/COSMsgException.h>

#include <array>
#include <cstdint>

namespace tesk {

namespace {

constexpr std::uint32_t kFacility = 0x33;

constexpr const char* kIdentifiers[] = {
#define M(id, text) #id,
#include "foundation/NumberedMessages.def"
#undef M
};

constexpr const char* kTexts[] = {
#define M(id, text) text,
#include "foundation/NumberedMessages.def"
#undef M
};

constexpr std::size_t kCount = std::size(kIdentifiers);
static_assert(kCount == 279 && std::size(kTexts) == kCount);

// Number of row i (0-based): the facility times 65536 plus the 1-based row.
constexpr std::array<std::uint32_t, kCount> makeNumbers()
{
    std::array<std::uint32_t, kCount> numbers {};
    for (std::size_t i = 0; i < kCount; ++i)
        numbers[i] = kFacility * 65536u + static_cast<std::uint32_t>(i + 1);
    return numbers;
}

constexpr std::array<std::uint32_t, kCount> kNumbers = makeNumbers();

constexpr ut_message_table kTable = {
    static_cast<std::uint32_t>(kCount),
    kFacility,
    kNumbers.data(),
    kIdentifiers,
    kTexts,
    "",
};

} // namespace

const ut_message_table& getNumberedMessageTable()
{
    return kTable;
}

} // namespace tesk
