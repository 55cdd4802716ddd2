#include "classfiles/MEnumInfo.h"

namespace tesk {

MEnumInfo::MEnumInfo(COSString name, COSString argumentText, MDefinedClassInfo* owner)
    : COSGenericEnumI(std::move(name))
    , argumentText_(std::move(argumentText))
    , owner_(owner)
{
}

MEnumInfo::~MEnumInfo() = default;

} // namespace tesk
