// PropDetails, MethodDetails, EventDetails, EnumDetails: the members a class file declares, as
// recorded before the class is built.
#pragma once

#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

#include "classfiles/AttribValuePairs.h"

namespace tesk {

struct PropDetails : AttribValuePairs {
    /// Empty when the file gives no type.
    COSNameID typeName;
    /// Null when the file gives no default; "" is a default.
    COSString defaultText;
    bool hasDefault = false;
    /// The names of the property's get and set methods; null when it has none.
    COSString getFunction;
    COSString setFunction;
};

struct MethodDetails : AttribValuePairs {
    COSString functionName;
    std::vector<COSNameID> outNames;
    std::vector<COSNameID> outTypes;
    std::vector<COSNameID> inNames;
    std::vector<COSNameID> inTypes;
    bool isExternal = false;
    bool flag = false;
};

struct EventDetails : AttribValuePairs {
    COSNameID secondName;
};

struct EnumDetails : AttribValuePairs {
    /// Null or "" when the member has no arguments; otherwise the arguments in braces.
    COSString argumentText;
};

} // namespace tesk
