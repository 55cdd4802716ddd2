// needPropertyMetaData: the current property meta data of an array handed to a property slot.
#pragma once

struct vqArray_tag;

namespace tesk {

class OpaquePropertyMetaData;

/// The property meta data the array holds, refreshed when its class changed; an invalid-argument
/// error for an array holding none. The reference is the array's until its next read.
OpaquePropertyMetaData& needPropertyMetaData(const vqArray_tag* metaDataArray);

} // namespace tesk
