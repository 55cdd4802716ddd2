// COSDataType: the defaults every data type inherits.
#include <tesk/COSDataType.h>

#include <tesk/COSMsgException.h>
#include <tesk/Enumeration.h>

namespace tesk {

COSDataType::~COSDataType() = default;

const char* COSDataType::getDescription() const
{
    return nullptr;
}

const char* COSDataType::getDetailedDescription() const
{
    return nullptr;
}

const char* COSDataType::getPossibleValuesDescription() const
{
    return nullptr;
}

bool COSDataType::isPossibleValuesFinite() const
{
    return false;
}

Enumeration<COSValue> COSDataType::getPossibleValues() const
{
    return Enumeration<COSValue>();
}

COSValue COSDataType::getDefaultValue() const
{
    return COSValue();
}

bool COSDataType::isValueValid(COSValue, COSMsgException&) const
{
    return true;
}

COSValue COSDataType::copyInternal(COSValue value) const
{
    return copy(value);
}

void COSDataType::destroyInternal(COSValue value) const
{
    destroy(value);
}

std::uint32_t COSDataType::getHashCode(const COSValue& value)
{
    std::uint64_t const word = value.word();
    switch (getStorageType()) {
    case kBoolStorage:
        return word != 0 ? 1u : 0u;
    case kInt8Storage:
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(word)));
    case kInt16Storage:
        return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(word)));
    case kInt32Storage:
        return static_cast<std::uint32_t>(word);
    case kInt64Storage:
    case kDoubleStorage:
        return static_cast<std::uint32_t>(word) + static_cast<std::uint32_t>(word >> 32);
    case kFloatStorage: {
        // Truncating a float outside the 64-bit range (or NaN) is undefined
        // in C++; clamp so that every word hashes to something.
        const double single = static_cast<float>(value.asDouble());
        std::int64_t whole = 0;
        if (single >= 9223372036854775807.0)
            whole = INT64_MAX;
        else if (single <= -9223372036854775808.0)
            whole = INT64_MIN;
        else if (single == single)
            whole = static_cast<std::int64_t>(single);
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole));
    }
    case kPointerStorage:
        return static_cast<std::uint32_t>(word >> 3);
    }
    return 0;
}

bool COSDataType::canContainInterfaces()
{
    return false;
}

void COSDataType::getReference() { }

void COSDataType::releaseReference() { }

Enumeration<COSInterface*> COSDataType::getInterfaces(COSValue)
{
    return Enumeration<COSInterface*>();
}

int COSDataType::getQafFormat()
{
    return 0;
}

bool COSDataType::isDOVRIKArrayType() const
{
    return false;
}

} // namespace tesk
