/*
 * Throws std::logic_error on each call, whatever the arguments, so no array is returned.
 */
#include <stdexcept>

#include "builtin/UnknownPropHandlerCalls.h"

namespace tesk {

vqArray_tag* invokeSetReturnAllPossibleValues(COSClass*, const COSClient*, COSInterfacePtr, const char*)
{
    throw std::logic_error("invokeSetReturnAllPossibleValues is not available yet");
}

} // namespace tesk
