// OpaqueClassMetaData: what a class array holds, the class standing for itself in an expression.
#pragma once

#include "classes/OpaqueMetaData.h"

namespace tesk {

/// The base's name is the class name; two class arrays of one name are equal.
class OpaqueClassMetaData : public OpaqueMetaData {
public:
    using OpaqueMetaData::OpaqueMetaData;

    /// The class meta data a class array holds; null for any other array.
    static OpaqueClassMetaData* from(const vqArray_tag* array);
};

} // namespace tesk
