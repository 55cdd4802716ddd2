// StringType: comparisons, copies and the registration of "string".
#include "types/StringType.h"

#include <cstring>
#include <strings.h>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include "types/StandardTypes.h"

namespace tesk {
namespace {

const char* textOf(COSValue value)
{
    const char* text = pointerValue<const char*>(value);
    return text ? text : "";
}

} // namespace

COSDataType* StringType::createType()
{
    return new StringType();
}

const char* StringType::getDeclarationName() const
{
    return "char *";
}

const char* StringType::getName() const
{
    return "string";
}

const char* StringType::getDescription() const
{
    return nullptr;
}

COSStorageType StringType::getStorageType() const
{
    return kPointerStorage;
}

const char* StringType::getCategoryName() const
{
    return "Fundamental";
}

int StringType::getSizeInBits() const
{
    return 0;
}

bool StringType::isEqual(COSValue a, COSValue b) const
{
    return std::strcmp(textOf(a), textOf(b)) == 0;
}

int StringType::compare(COSValue a, COSValue b) const
{
    return isEqual(a, b) ? 0 : 2;
}

std::size_t StringType::getValueSizeInBytes(COSValue value) const
{
    return std::strlen(textOf(value)) + 1;
}

COSValue StringType::copy(COSValue value) const
{
    const char* text = pointerValue<const char*>(value);
    if (!text)
        return COSValue();
    char* duplicate = utStrdup(text);
    // A copy that silently came back null would lose the value.
    if (!duplicate)
        throw COSOutOfMemoryException();
    return COSValue(duplicate);
}

COSValue StringType::copyInternal(COSValue value) const
{
    return copy(value);
}

void StringType::destroy(COSValue value) const
{
    utFree(pointerValue<char*>(value));
}

bool StringType::isRegexpMatch(COSValue value, COSValue pattern) const
{
    return utRegexp(textOf(value), textOf(pattern));
}

bool StringType::isCaseInsensitiveMatch(COSValue a, COSValue b) const
{
    return strcasecmp(textOf(a), textOf(b)) == 0;
}

void initStringType()
{
    registerNewType(&StringType::createType);
}

} // namespace tesk
