#include "foundation/COSGenericEnumI.h"

#include <vq/vq.h>

namespace tesk {

COSEnumInfo::~COSEnumInfo() = default;

COSGenericEnum* COSGenericEnum::createNewGenericEnum(COSString name)
{
    return new COSGenericEnumI(std::move(name));
}

COSGenericEnumI::COSGenericEnumI(COSString name)
    : texts_(std::move(name))
{
}

COSGenericEnumI::~COSGenericEnumI()
{
    vqDestroyArray(value_);
}

void COSGenericEnumI::setValue(vqArray_tag* value)
{
    // The copies are made before the old value goes, so storing the stored
    // array again keeps its data.
    vqArray_tag* shared = value ? vqCreateSharedCopyNotOnArrayList(value) : nullptr;
    vqArray_tag* kept = shared ? vqCreateSharedDataCopy(shared) : nullptr;
    if (kept)
        vqSetArrayScope(kept, 0);
    vqDestroyArray(value_);
    value_ = kept;
    vqDestroyArray(shared);
}

} // namespace tesk
