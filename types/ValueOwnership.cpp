#include "classes/ValueOwnership.h"

#include "types/COSIntegerDataT.h"

namespace tesk {

bool destroysNothing(const COSDataType* type)
{
    return dynamic_cast<const OwnsNoValueMemory*>(type) != nullptr;
}

} // namespace tesk
