// StringType: comparisons, copies and the registration of "string".
#include "types/StringType.h"

#include <cstring>
#include <strings.h>

#include <tesk/COSMsgException.h>
#include <ut/ut.h>

#include "types/StandardTypes.h"

namespace tesk {
namespace {

char const* textOf(COSValue value)
{
    char const* text = pointerValue<char const*>(value);
    return text ? text : "";
}

}  // namespace

COSDataType* StringType::createType()
{
    return new StringType();
}

char const* StringType::getDeclarationName() const
{
    return "char *";
}

char const* StringType::getName() const
{
    return "string";
}

char const* StringType::getDescription() const
{
    return nullptr;
}

COSStorageType StringType::getStorageType() const
{
    return kPointerStorage;
}

char const* StringType::getCategoryName() const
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
    char const* text = pointerValue<char const*>(value);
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

}  // namespace tesk
