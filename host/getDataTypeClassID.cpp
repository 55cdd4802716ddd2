#include <cstring>

#include <tesk/COSJITInterface.h>
#include <vq/vqArray.h>

#include "types/BuiltinArrayClasses.h"

namespace tesk {

namespace {

constexpr const char kScalarSuffix[] = " scalar";

} // namespace

std::int32_t getDataTypeArrayClassID(const char* typeName)
{
    if (!typeName)
        return 0;
    for (const BuiltinArrayClass& row : kBuiltinArrayClasses) {
        if (std::strcmp(typeName, row.name) == 0)
            return row.classID;
    }
    return 0;
}

std::int32_t getDataTypeClassID(const char* typeName)
{
    if (!typeName)
        return 0;
    const std::size_t length = std::strlen(typeName);
    const std::size_t suffix = sizeof kScalarSuffix - 1;
    if (length <= suffix || std::strcmp(typeName + length - suffix, kScalarSuffix) != 0)
        return 0;
    for (const BuiltinArrayClass& row : kBuiltinArrayClasses) {
        // Cells and structs have no scalar types.
        if (row.classID != vqCellClass && row.classID != vqStructClass
            && std::strlen(row.name) == length - suffix
            && std::strncmp(typeName, row.name, length - suffix) == 0)
            return row.classID;
    }
    return 0;
}

} // namespace tesk
