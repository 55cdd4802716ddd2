#include "types/vqArrayDataType.h"

#include "types/StandardTypes.h"

namespace tesk {

vqArrayDataType::vqArrayDataType()
    : COSArrayDataType("any", false, 0, COSNameID(""), nullptr, nullptr, nullptr)
{
}

COSDataType* vqArrayDataType::createType()
{
    return new vqArrayDataType();
}

bool vqArrayDataType::canContainInterfaces()
{
    return true;
}

void initAnyType()
{
    registerNewType(&vqArrayDataType::createType);
}

} // namespace tesk
