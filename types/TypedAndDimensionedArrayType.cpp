#include <tesk/TypedAndDimensionedArrayType.h>

#include <memory>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <ut/ut.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "types/StandardTypes.h"

namespace tesk {
namespace {

// Scalars, vectors and matrices; above that every dimension counts.
constexpr unsigned long kScalar = 0;
constexpr unsigned long kVector = 1;
constexpr unsigned long kMatrix = 2;

const char* registrationNameOf(const char* name, const char* qualifiedName)
{
    return qualifiedName ? qualifiedName : name;
}

// The class whose empty arrays stand in where a class ID names no array class of the library.
vqClassID defaultClassOf(std::int32_t classID)
{
    return classID > vqOpaqueClass ? vqDoubleClass : classID;
}

struct FreeWithUt {
    void operator()(void* block) const noexcept { utFree(block); }
};

// Whether the array's dimensions fit the fixed dimensionality; `n` is the stored count.
bool dimensionsFit(const vqArray_tag* array, unsigned long fixed, std::size_t n)
{
    if (n == fixed)
        return true;
    const std::size_t* dims = vqGetDims(array);
    std::size_t notOne = 0;
    std::size_t zero = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (dims[i] != 1) {
            ++notOne;
            zero += dims[i] == 0 ? 1 : 0;
        }
    }
    switch (fixed) {
    case kScalar:
        return notOne == 0;
    case kVector:
        // Empty arrays of any two dimensions pass.
        return n <= 2 && (notOne <= 1 || notOne == zero);
    case kMatrix:
        return n <= 2;
    default:
        return false;
    }
}

COSMsgException dimensionMessage(unsigned long fixed)
{
    switch (fixed) {
    case kScalar:
        return makeError<RequireScalarMsgException>();
    case kVector:
        return makeError<RequireVectorMsgException>();
    case kMatrix:
        return makeError<RequireMatrixMsgException>();
    default:
        return makeError<RequireNDimsMsgException>(static_cast<std::int64_t>(fixed));
    }
}

} // namespace

TypedAndDimensionedArrayType::TypedAndDimensionedArrayType(
    const char* name, int classID, COSNameID elementClass, const char* qualifiedName)
    : COSArrayDataType(name, false, 0, COSNameID(""), nullptr, nullptr, nullptr)
    , registrationName_(registrationNameOf(name, qualifiedName))
    , registrationID_(registrationName_)
    , classID_(classID)
    , elementClass_(std::move(elementClass))
{
    enterConversion();
}

TypedAndDimensionedArrayType::TypedAndDimensionedArrayType(const char* name, unsigned long dimensionality,
    int classID, COSNameID elementClass, const char* qualifiedName)
    : COSArrayDataType(name, true, dimensionality, COSNameID(""), nullptr, nullptr, nullptr)
    , registrationName_(registrationNameOf(name, qualifiedName))
    , registrationID_(registrationName_)
    , classID_(classID)
    , elementClass_(std::move(elementClass))
{
    enterConversion();
}

void TypedAndDimensionedArrayType::enterConversion()
{
    // Last, so that a constructor failing earlier leaves no conversion behind.
    addArrayConversion(registrationID_);
}

TypedAndDimensionedArrayType::~TypedAndDimensionedArrayType()
{
    // Another type of the name keeps the conversion, which serves it just as well.
    bool registered = true;
    try {
        registered = static_cast<bool>(COSTypeRepository::getType(registrationID_));
    } catch (...) {
        // Unknown: keeping the conversion risks a leak, never a dangling entry.
    }
    if (!registered)
        removeArrayConversion(registrationID_);
}

COSValue TypedAndDimensionedArrayType::getDefaultValue() const
{
    COSValue& made = defaultValueField();
    if (made.isZero() && isDimensionalityFixed()) {
        const auto fixed = static_cast<unsigned long>(getFixedDimensionality());
        vqArray_tag* array = nullptr;
        if (fixed == kScalar) {
            if (elementClass_.isEmpty())
                array = vqCreateNumericMatrix_730(1, 1, defaultClassOf(classID_), vqReal);
        } else if (!elementClass_.isEmpty()) {
            array = omCreateTESKEmpty(elementClass_);
        } else if (classID_ == vqStructClass) {
            array = vqCreateStructMatrix(0, 0, 0, nullptr);
        } else {
            array = vqCreateNumericMatrix_730(0, 0, defaultClassOf(classID_), vqReal);
        }
        if (!array)
            return COSValue();
        OnFailure drop([array] { vqDestroyArray(array); });
        if (fixed == kVector) {
            const std::size_t dims[] = { 0, 1 };
            vqSetDimensions(array, dims, 2);
        } else if (fixed > kMatrix) {
            std::unique_ptr<std::size_t, FreeWithUt> dims(
                static_cast<std::size_t*>(utCalloc(fixed, sizeof(std::size_t))));
            if (!dims)
                throw COSOutOfMemoryException();
            vqSetDimensions(array, dims.get(), fixed);
        }
        // Shared by every property of the type, so it outlives the call that asked first.
        vqSetArrayScope(array, 0);
        made = COSValue(array);
    }
    return made;
}

bool TypedAndDimensionedArrayType::isValueValid(COSValue value, COSMsgException& reason) const
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    if (!array)
        return true;
    const char* className = elementClass_.isEmpty() ? getDVTypeName() : elementClass_.getText();
    const bool valid = vqIsA(array, className ? className : "");
    if (!valid)
        reason = makeError<RequireClassMsgException>(registrationName_);
    if (isDimensionalityFixed()) {
        const auto fixed = static_cast<unsigned long>(getFixedDimensionality());
        // A dimension test that passes leaves the class test's answer; one that fails says why.
        if (!dimensionsFit(array, fixed, vqGetNumberOfDimensions(array))) {
            reason = dimensionMessage(fixed);
            return false;
        }
    }
    return valid;
}

bool TypedAndDimensionedArrayType::canContainInterfaces()
{
    return classID_ < vqLogicalClass || classID_ > vqUint64Class;
}

COSNameID TypedAndDimensionedArrayType::getElementTypeID() const
{
    if (!elementClass_.isEmpty())
        return elementClass_;
    return COSDictionary::getNameID(getDVTypeName());
}

const char* TypedAndDimensionedArrayType::getDVTypeName() const
{
    if (Mdispatcher::pDMain) {
        if (const Mobject_system* objectSystem = mdGetObjectSystem()) {
            // An object system that has no name for the class leaves the type's own.
            if (const char* name = objectSystem->getTypeName(classID_))
                return name;
        }
    }
    return registrationName_.getText();
}

} // namespace tesk
