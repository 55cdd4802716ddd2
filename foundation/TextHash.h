// hashTextWords: a text's hash taken eight characters at a step, for indexes whose hash nobody
// outside sees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tesk {

namespace detail {

inline std::uint64_t loadWord(const unsigned char* at) noexcept
{
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

inline std::uint32_t loadHalfWord(const unsigned char* at) noexcept
{
    std::uint32_t half;
    std::memcpy(&half, at, sizeof half);
    return half;
}

inline std::uint64_t mixWord(std::uint64_t hash, std::uint64_t word) noexcept
{
    hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
    return hash ^ (hash >> 29);
}

} // namespace detail

/// The hash of a text, null hashing as "". A name costs a step per eight characters rather than
/// one per character, so a longer name costs next to nothing more. Only the text's own characters
/// are read: the last word of a longer text overlaps the one before it, and a shorter text is
/// read in overlapping halves.
inline std::uint64_t hashTextWords(const char* text) noexcept
{
    const std::size_t length = text ? std::strlen(text) : 0;
    const auto* at = reinterpret_cast<const unsigned char*>(text);
    std::uint64_t hash = 0x243F6A8885A308D3ull ^ length;
    if (length >= 8) {
        const unsigned char* const last = at + length - 8;
        for (; at < last; at += 8)
            hash = detail::mixWord(hash, detail::loadWord(at));
        hash = detail::mixWord(hash, detail::loadWord(last));
    } else if (length >= 4) {
        hash = detail::mixWord(
            hash, (std::uint64_t(detail::loadHalfWord(at)) << 32) | detail::loadHalfWord(at + length - 4));
    } else if (length > 0) {
        hash = detail::mixWord(
            hash, (std::uint64_t(at[0]) << 16) | (std::uint64_t(at[length / 2]) << 8) | at[length - 1]);
    }
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 31);
}

} // namespace tesk
