#include "classes/ValueOwnership.h"

#include "types/COSIntegerDataT.h"

namespace tesk {

bool destroysNothing(const COSDataType* type)
{
    return dynamic_cast<const OwnsNoValueMemory*>(type) != nullptr;
}

bool checksNothing(const COSDataType* type)
{
    // The same types: their check is final and the default's.
    return destroysNothing(type);
}

} // namespace tesk
