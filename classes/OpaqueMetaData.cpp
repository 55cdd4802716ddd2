/*
 * Compares meta data by name alone; the kind plays no part here.
 */
#include "classes/OpaqueMetaData.h"

namespace tesk {

OpaqueMetaData::~OpaqueMetaData() = default;

bool OpaqueMetaData::isEqual(OpaqueMetaData* other)
{
    return other && other->name_ == name_;
}

} // namespace tesk
