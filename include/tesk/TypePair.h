// TypePair: the from-type and to-type names that key a type conversion.
#pragma once

#include <cstdint>

#include <tesk/COSNameID.h>
#include <tesk/Export.h>

namespace tesk {

struct TESK_API TypePair {
    TypePair() = default;
    TypePair(COSNameID fromType, COSNameID toType)
        : from(std::move(fromType))
        , to(std::move(toType))
    {
    }

    COSNameID from;
    COSNameID to;

    friend bool operator==(const TypePair&, const TypePair&) = default;
};

// Hash-table keys: the exclusive or of the two identities; equal when both names are.
inline std::uint64_t hashKey(const TypePair& key) noexcept
{
    return hashKey(key.from) ^ hashKey(key.to);
}

inline bool keysEqual(const TypePair& a, const TypePair& b) noexcept
{
    return a == b;
}

} // namespace tesk
