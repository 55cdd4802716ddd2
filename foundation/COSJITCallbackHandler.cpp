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
    COSJITCallbackHandler& slot = get();
    if (slot.batchDepth_ > 0) {
        slot.noticeHeld_ = true;
        return;
    }
    if (COSJITInterface* handler = slot.getHandler())
        handler->classDefinitionsChanged();
}

COSJITCallbackHandler::NoticeBatch::NoticeBatch()
{
    ++get().batchDepth_;
}

COSJITCallbackHandler::NoticeBatch::~NoticeBatch()
{
    COSJITCallbackHandler& slot = get();
    if (--slot.batchDepth_ > 0 || !slot.noticeHeld_)
        return;
    slot.noticeHeld_ = false;
    // A destructor may not throw, and the notice only tells the accelerator
    // to drop what it compiled: an error of its own has nowhere to go.
    try {
        notifyClassesChanged();
    } catch (...) {
    }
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
