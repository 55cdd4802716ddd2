#include <cstring>

#include <tesk/COSJITInterface.h>
#include <vq/vqArray.h>

namespace tesk {

namespace {

struct TypeClass {
    const char* arrayName;
    vqClassID classID;
};

// The built-in array types and their array library class IDs.
constexpr TypeClass kTypeClasses[] = {
    { "cell", vqCellClass },
    { "struct", vqStructClass },
    { "logical", vqLogicalClass },
    { "char", vqCharClass },
    { "double", vqDoubleClass },
    { "single", vqSingleClass },
    { "int8", vqInt8Class },
    { "uint8", vqUint8Class },
    { "int16", vqInt16Class },
    { "uint16", vqUint16Class },
    { "int32", vqInt32Class },
    { "uint32", vqUint32Class },
    { "int64", vqInt64Class },
    { "uint64", vqUint64Class },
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
        if (row.classID != vqCellClass && row.classID != vqStructClass
            && std::strlen(row.arrayName) == length - suffix
            && std::strncmp(typeName, row.arrayName, length - suffix) == 0)
            return row.classID;
    }
    return 0;
}

} // namespace tesk
