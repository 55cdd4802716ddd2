#include "classfiles/MPropInfo.h"

#include <tesk/omObjectArray.h>

namespace tesk {

MPropInfo::MPropInfo(COSString name, COSNameID typeName, COSString getFunctionName, COSString setFunctionName,
    MDefinedClassInfo* owner, COSString defaultText)
    : COSGenericPropI(std::move(name), std::move(typeName), COSNameID())
    , getFunctionName_(std::move(getFunctionName))
    , setFunctionName_(std::move(setFunctionName))
    , anyTypeName_("any")
    , owner_(owner)
    , defaultText_(std::move(defaultText))
    , pathGeneration_(getDispatcherPathGeneration())
{
}

MPropInfo::~MPropInfo() = default;

} // namespace tesk
