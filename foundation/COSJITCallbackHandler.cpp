#include "foundation/COSJITCallbackHandler.h"

#include <tesk/COSJITInterface.h>

namespace tesk {

COSJITCallbackHandler& COSJITCallbackHandler::get()
{
    // A static object, not a heap cell: the first notice allocates nothing.
    static COSJITCallbackHandler sCallbackHandler;
    return sCallbackHandler;
}

void COSJITCallbackHandler::notifyClassesChanged()
{
    if (COSJITInterface* handler = get().getHandler())
        handler->classDefinitionsChanged();
}

void COSJITInterface::registerCOSJITInterface(COSJITInterface* object)
{
    COSJITCallbackHandler::get().setHandler(object);
}

void COSJITInterface::deregisterCOSJITInterface()
{
    COSJITCallbackHandler::get().setHandler(nullptr);
}

} // namespace tesk
