#include "classes/omClassFileServices.h"
#include "classfiles/MPropInfo.h"

namespace tesk {

bool omDoesPropHaveGetFunction(COSPropInfo* property)
{
    auto* const described = dynamic_cast<MPropInfo*>(property);
    return described && described->getGetFunction() != nullptr;
}

} // namespace tesk
