#include <tesk/COSArrayDataType.h>

#include <tesk/omObjectArray.h>
#include <tesk/teskConvertArrayToExternalInPlace.h>
#include <tesk/teskConvertArrayToInternal.h>
#include <vq/vq.h>

#include "types/ContainerStack.h"
#include "types/MatrixInterfaceEnumeration.h"
#include "types/areArrayValuesEqual.h"

namespace tesk {
namespace {

const vqArray_tag* arrayOf(COSValue value)
{
    return pointerValue<const vqArray_tag*>(value);
}

} // namespace

COSArrayDataType::COSArrayDataType(const char* name, bool dimensionalityFixed,
    unsigned long fixedDimensionality, COSNameID elementTypeID, const char* description,
    const char* detailedDescription, const char* possibleValuesDescription)
    : name_(name)
    , dimensionalityFixed_(dimensionalityFixed)
    , fixedDimensionality_(fixedDimensionality)
    , elementTypeID_(std::move(elementTypeID))
    , description_(description)
    , detailedDescription_(detailedDescription)
    , possibleValuesDescription_(possibleValuesDescription)
{
}

COSArrayDataType::~COSArrayDataType()
{
    destroy(defaultValue_);
}

const char* COSArrayDataType::getDeclarationName() const
{
    return "vqArray *";
}

const char* COSArrayDataType::getName() const
{
    return name_.getText();
}

const char* COSArrayDataType::getDescription() const
{
    return description_.getText();
}

const char* COSArrayDataType::getDetailedDescription() const
{
    return detailedDescription_.getText();
}

const char* COSArrayDataType::getPossibleValuesDescription() const
{
    return possibleValuesDescription_.getText();
}

COSValue COSArrayDataType::getDefaultValue() const
{
    return defaultValue_;
}

COSStorageType COSArrayDataType::getStorageType() const
{
    return kPointerStorage;
}

const char* COSArrayDataType::getCategoryName() const
{
    return "Fundamental";
}

int COSArrayDataType::getSizeInBits() const
{
    return 0;
}

bool COSArrayDataType::isEqual(COSValue a, COSValue b) const
{
    return areArrayValuesEqual(arrayOf(a), arrayOf(b), true);
}

int COSArrayDataType::compare(COSValue a, COSValue b) const
{
    return isEqual(a, b) ? 0 : 2;
}

std::size_t COSArrayDataType::getValueSizeInBytes(COSValue value) const
{
    std::size_t bytes = 0;
    if (!arrayOf(value) || !vqGetNumberOfBytes(arrayOf(value), &bytes))
        return 0;
    return bytes;
}

COSValue COSArrayDataType::copy(COSValue value) const
{
    if (!arrayOf(value))
        return COSValue();
    return COSValue(vqCreateSharedCopyNotOnArrayList(arrayOf(value)));
}

COSValue COSArrayDataType::copyForStorage(COSValue value, bool olderSystem) const
{
    if (!arrayOf(value))
        return COSValue();
    return COSValue(
        vqPreparePropertyValueForContainment(teskConvertArrayToInternal(arrayOf(value), olderSystem)));
}

COSValue COSArrayDataType::copyInternal(COSValue value) const
{
    return copyForStorage(value, true);
}

COSValue COSArrayDataType::copyInternalForCycleDetectionReadyClass(COSValue value) const
{
    return copyForStorage(value, false);
}

void COSArrayDataType::destroy(COSValue value) const
{
    if (auto* array = pointerValue<vqArray_tag*>(value))
        vqDestroyArray(array);
}

void COSArrayDataType::destroyInternal(COSValue value) const
{
    auto* array = pointerValue<vqArray_tag*>(value);
    if (!array)
        return;
    // An object array gives its references back itself; a shared one still serves others.
    if (!teskIsTESK(array) && !vqIsShared(array))
        teskConvertArrayToExternalInPlace(array, false);
    vqDestroyArray(array);
}

bool COSArrayDataType::canContainInterfaces()
{
    return false;
}

Enumeration<COSInterface*> COSArrayDataType::getInterfaces(COSValue value)
{
    auto* array = pointerValue<vqArray_tag*>(value);
    if (!array)
        return Enumeration<COSInterface*>();
    if (!isArrayContainer(array) && array->classID() != vqFunctionClass && !teskIsTESK(array))
        return Enumeration<COSInterface*>();
    return Enumeration<COSInterface*>(new MatrixInterfaceEnumeration(array));
}

int COSArrayDataType::getQafFormat()
{
    return 0;
}

bool COSArrayDataType::isDOVRIKArrayType() const
{
    return true;
}

bool COSArrayDataType::isEqualWithEqualNans(COSValue a, COSValue b) const
{
    return areArrayValuesEqual(arrayOf(a), arrayOf(b), false);
}

int COSArrayDataType::getNumberOfDimensions(COSValue value) const
{
    const vqArray_tag* array = arrayOf(value);
    if (!array)
        return 2;
    const std::size_t* dims = vqGetDims(array);
    int count = 0;
    for (std::size_t i = 0; i < vqGetNumberOfDimensions(array); ++i)
        count += dims[i] != 1 ? 1 : 0;
    return count;
}

bool COSArrayDataType::isDimensionalityFixed() const
{
    return dimensionalityFixed_;
}

int COSArrayDataType::getFixedDimensionality() const
{
    return static_cast<int>(fixedDimensionality_);
}

COSNameID COSArrayDataType::getElementTypeID() const
{
    return elementTypeID_;
}

} // namespace tesk
