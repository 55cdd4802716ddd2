// EnumLookup: the value-to-member lookup of an enumeration class.
#pragma once

#include <cstdint>

#include <tesk/COSNameID.h>

struct vqArray_tag;

namespace tesk {

/// Finds the member of an enumeration class that has a given value; the
/// concrete lookups differ in how they key the values.
class EnumLookup {
public:
    EnumLookup() = default;
    EnumLookup(const EnumLookup&) = delete;
    EnumLookup& operator=(const EnumLookup&) = delete;

    virtual void addValue(vqArray_tag* value, COSNameID name) = 0;
    /// The member name of element index of the value; empty when no member has it.
    virtual COSNameID lookupByValue(vqArray_tag const* value, std::uint64_t index) = 0;
    virtual ~EnumLookup() = default;
};

}  // namespace tesk
