/*
 * Resolves a name in two steps: an exact property of the object wins, and only then is the class
 * asked for an inexact match.
 */
#include "display/resolveUnknownPropertyName.h"

#include <tesk/COSDictionary.h>
#include <tesk/COSInterface.h>
#include <tesk/COSString.h>

#include "classes/COSClassI.h"

namespace tesk {

COSInterfacePtr resolveUnknownPropertyName(
    COSInterface* object, COSClass* cls, const char* name, bool& ambiguous)
{
    ambiguous = false;
    // A name never interned cannot be an exact property name.
    const COSNameID exact = COSDictionary::queryNameID(name);
    // Without an object, or with a name never interned, the exact step is skipped.
    if (object && !exact.isEmpty()) {
        if (COSInterfacePtr own = object->getProperty(exact))
            return own;
    }
    COSClassI* const classObject = COSClassI::from(cls);
    if (!classObject)
        return {};
    COSNameID matched;
    COSInterfacePtr inexact = classObject->getPartialProperty(COSString(name), ambiguous, matched);
    // An undecided name returns empty, whatever getPartialProperty handed back.
    if (ambiguous)
        return {};
    return inexact;
}

} // namespace tesk
