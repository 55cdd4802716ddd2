// The superclass data table's entry: where one class's data lies in the instances of a class.
#pragma once

#include <cstdint>

namespace tesk {

/// An entry of a class's superclass data table: the data block that holds the
/// named class's data, the byte offset of that data inside the block, and the
/// class's position among the direct superclasses. A class that is not a
/// component class reads {-1, 0, -1}.
struct DataSpec {
    std::int32_t blockIndex = -1;
    std::int32_t offset = 0;
    std::int32_t directPosition = -1;

    bool isComponent() const { return blockIndex >= 0; }
    friend bool operator==(const DataSpec&, const DataSpec&) = default;
};

} // namespace tesk
