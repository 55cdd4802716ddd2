/*
 * Holds what the kinds of pairs share: the name, the per-class cache, the test for default and
 * factory words, and the disposal of converted values. The word test reads through the virtual
 * getRawValue, so a pair kind that supplies no raw value answers false.
 */
#include "objects/PropValuePair.h"

#include <strings.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>

#include <tesk/COSDataType.h>
#include <vq/vq.h>

namespace tesk {

namespace {

constexpr std::uint32_t kClassCacheBuckets = 51;

} // namespace

PropValuePair::PropValuePair(COSNameID name)
    : name_(std::move(name))
    , classCache_(kClassCacheBuckets, COSInterfacePtr())
    , unknownPropHandlerClassName_("internal.dovrik.class.UnknownPropHandler")
{
}

PropValuePair::~PropValuePair() = default;

const vqArray_tag* PropValuePair::getRawValue(int) const
{
    return nullptr;
}

bool PropValuePair::isValueDefaultOrFactory(int index) const
{
    return isDefaultOrFactoryText(getRawValue(index));
}

bool PropValuePair::isDefaultOrFactoryText(const vqArray_tag* value)
{
    if (!value || value->classID() != vqCharClass)
        return false;
    static constexpr std::array<const char*, 4> kWords = { "default", "factory", "\\default", "\\factory" };
    const std::string text = vqArrayToStdString(value);
    for (const char* word : kWords) {
        // The whole text, so an embedded zero or a longer word does not pass.
        if (text.size() == std::strlen(word) && strncasecmp(text.c_str(), word, text.size()) == 0)
            return true;
    }
    return false;
}

// The type must still be held when the value goes, because only the type can destroy it. Both are
// then reset, so a pair can release before each new conversion and again in its destructor without
// destroying a value twice.
void PropValuePair::releaseConverted(COSValue& value, COSDataTypePtr& type) noexcept
{
    if (COSDataType* dataType = COSDataTypePtrHelper().getObject(type))
        dataType->destroy(value);
    value = COSValue();
    type = COSDataTypePtr();
}

} // namespace tesk
