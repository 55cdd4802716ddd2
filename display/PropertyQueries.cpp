#include "display/PropertyQueries.h"

#include <stdexcept>

namespace tesk {

vqArray_tag* getAllGetVisibleProperties(const vqArray_tag*, const COSClient*, COSClass*)
{
    throw std::logic_error("getAllGetVisibleProperties is not available yet");
}

vqArray_tag* getAllSetVisibleProperties(const vqArray_tag*, const COSClient*, COSClass*)
{
    throw std::logic_error("getAllSetVisibleProperties is not available yet");
}

vqArray_tag* getAllPossibleValuesForProperty(
    const vqArray_tag*, const COSClient*, COSClass*, const vqArray_tag*)
{
    throw std::logic_error("getAllPossibleValuesForProperty is not available yet");
}

vqArray_tag* buildCellOfPossibleValues(const COSDataTypePtr&)
{
    throw std::logic_error("buildCellOfPossibleValues is not available yet");
}

} // namespace tesk
