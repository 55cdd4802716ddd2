#include "types/COSTypeRepositoryI.h"

#include "foundation/COSContextI.h"

namespace tesk {

COSTypeRepositoryI::COSTypeRepositoryI()
    : types_(kTypeBucketCount, nullptr),
      conversions_(kConversionBucketCount, nullptr),
      typePairs_(kTypePairBucketCount, nullptr)
{
}

COSTypeRepositoryI* igetThreadTypeRepository()
{
    return &COSContextI::igetThreadContext()->getTypeRepository();
}

}  // namespace tesk
