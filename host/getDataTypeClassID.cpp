#include <cstring>

#include <tesk/COSJITInterface.h>

namespace tesk {

namespace {

struct TypeClass {
    const char* arrayName;
    std::int32_t classID;
};

// The array library's class IDs; 5 (function handles) has no type of this system.
constexpr TypeClass kTypeClasses[] = {
    { "cell", 1 },
    { "struct", 2 },
    { "logical", 3 },
    { "char", 4 },
    { "double", 6 },
    { "single", 7 },
    { "int8", 8 },
    { "uint8", 9 },
    { "int16", 10 },
    { "uint16", 11 },
    { "int32", 12 },
    { "uint32", 13 },
    { "int64", 14 },
    { "uint64", 15 },
};

constexpr const char kScalarSuffix[] = " scalar";

} // namespace

std::int32_t getDataTypeArrayClassID(const char* typeName)
{
    if (!typeName)
        return 0;
    for (const TypeClass& row : kTypeClasses) {
        if (std::strcmp(typeName, row.arrayName) == 0)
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
    for (const TypeClass& row : kTypeClasses) {
        // Cells and structs have no scalar types.
        if (row.classID > 2 && std::strlen(row.arrayName) == length - suffix
            && std::strncmp(typeName, row.arrayName, length - suffix) == 0)
            return row.classID;
    }
    return 0;
}

} // namespace tesk
