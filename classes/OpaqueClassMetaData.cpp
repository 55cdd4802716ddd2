/*
 * Narrows the meta data an array holds to the class kind by its run-time type.
 */
#include "classes/OpaqueClassMetaData.h"

#include "classes/omObjectArrayI.h"

namespace tesk {

OpaqueClassMetaData* OpaqueClassMetaData::from(const vqArray_tag* array)
{
    return dynamic_cast<OpaqueClassMetaData*>(metaDataOf(array));
}

} // namespace tesk
