// The built-in array classes by name, with their array library class IDs.
#pragma once

#include <vq/vqArray.h>

namespace tesk {

struct BuiltinArrayClass {
    const char* name;
    vqClassID classID;
};

/// In the order their types are registered, which the list of types shows.
inline constexpr BuiltinArrayClass kBuiltinArrayClasses[] = {
    { "double", vqDoubleClass },
    { "single", vqSingleClass },
    { "logical", vqLogicalClass },
    { "char", vqCharClass },
    { "int8", vqInt8Class },
    { "uint8", vqUint8Class },
    { "int16", vqInt16Class },
    { "uint16", vqUint16Class },
    { "int32", vqInt32Class },
    { "uint32", vqUint32Class },
    { "int64", vqInt64Class },
    { "uint64", vqUint64Class },
    { "cell", vqCellClass },
    { "struct", vqStructClass },
};

} // namespace tesk
