// PropertyAttributes: the attribute record a class keeps per member name.
#pragma once

#include <cstdint>

struct vqArray_tag;

namespace tesk {

/// One record per member name of a class. The array belongs to the record
/// and is destroyed by the class's tables, not here, so that records copy
/// like plain values inside the table.
struct PropertyAttributes {
    enum Bits : std::uint8_t {
        kSuperclassPrivateGet = 1u << 0,
        kTakenByThisClass = 1u << 1,
        kEnumerationMember = 1u << 2,
        kTakenByMethod = 1u << 3,
        kDirectDecided = 1u << 4,
        kDirectRead = 1u << 5,
        kDirectWrite = 1u << 6,
    };

    vqArray_tag* array = nullptr;
    std::uint8_t bits = 0;
};

} // namespace tesk
