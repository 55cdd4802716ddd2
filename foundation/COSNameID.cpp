#include <tesk/COSNameID.h>

#include "foundation/COSDictionaryI.h"

namespace tesk {

COSNameID::COSNameID(const char* text)
    : COSNameID(COSDictionaryI::getNameID(text))
{
}

COSNameID::COSNameID(const COSString& text)
    : COSNameID(COSDictionaryI::getNameID(text.getText()))
{
}

COSNameID::COSNameID(const char* text, unsigned long start, unsigned long end)
    : COSNameID(COSDictionaryI::getNameID(text, start, end))
{
}

COSNameID::COSNameID(const COSString& text, unsigned long start, unsigned long end)
    : COSNameID(COSDictionaryI::getNameID(text.getText(), start, end))
{
}

} // namespace tesk
