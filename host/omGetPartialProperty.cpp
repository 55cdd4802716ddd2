// The property a possibly inexact name means for one object: its dynamic properties, then its class's.
#include <tesk/COSPropInfo.h>
#include <tesk/COSString.h>
#include <tesk/omObjectArray.h>

#include "classes/COSClassI.h"
#include "foundation/COSDictionaryI.h"
#include "foundation/SchemaClassIDs.h"

tesk::COSInterfacePtr omGetPartialProperty(
    tesk::COSInterfacePtr object, tesk::COSString text, bool& ambiguous, tesk::COSNameID& matched)
{
    using namespace tesk;
    if (!object)
        return nullptr;
    const COSNameID name = COSDictionaryI::queryNameID(text.getText());
    if (COSInterfacePtr dynamic = name.isEmpty() ? nullptr : object->getDynamicProperty(name)) {
        ambiguous = false;
        if (COSPropInfo* description = cosiToProp(dynamic))
            matched = COSNameID(description->getName());
        return dynamic;
    }
    if (COSClassI* cls = COSClassI::from(object->getClass()))
        return cls->getPartialProperty(std::move(text), ambiguous, matched);
    return nullptr;
}
