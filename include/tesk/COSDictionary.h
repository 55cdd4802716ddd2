// COSDictionary: the exported face of the process-wide name dictionary.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

/// Interning and lookup of names in the context's dictionary.
class TESK_API COSDictionary {
public:
    /// The name ID of the text, interned when missing; null or "" gives the empty ID.
    static COSNameID getNameID(const char* text);
    /// The same for the characters [start, end) of the text.
    static COSNameID getNameID(const char* text, unsigned long start, unsigned long end);
    /// The name ID of a text interned before, or the empty ID; never interns.
    static COSNameID queryNameID(const char* text);
    static COSNameID queryNameID(const char* text, unsigned long start, unsigned long end);
    /// The text of a name ID; the null string for the empty ID.
    static COSString getString(const COSNameID& name);
};

} // namespace tesk
