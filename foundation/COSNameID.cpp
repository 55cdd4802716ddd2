#include <tesk/COSNameID.h>

#include "foundation/COSDictionaryI.h"

namespace tesk {

// The constructors from a whole text live beside the dictionary (COSDictionaryI.cpp).

COSNameID::COSNameID(const char* text, unsigned long start, unsigned long end)
    : COSNameID(COSDictionaryI::getNameID(text, start, end))
{
}

COSNameID::COSNameID(const COSString& text, unsigned long start, unsigned long end)
    : COSNameID(COSDictionaryI::getNameID(text.getText(), start, end))
{
}

} // namespace tesk
