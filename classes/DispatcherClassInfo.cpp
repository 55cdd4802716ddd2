#include "classes/DispatcherClassInfo.h"

#include <algorithm>
#include <new>

#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"

namespace tesk {

DispatcherClassInfo::~DispatcherClassInfo()
{
    for (Mobject_system* os : objectSystems_)
        os->removeDeletionListener(this);
}

void DispatcherClassInfo::notifyDeleted(Brennick::DeletionNotifier* notifier)
{
    auto found = std::find(objectSystems_.begin(), objectSystems_.end(), notifier);
    if (found != objectSystems_.end())
        objectSystems_.erase(found);
}

void DispatcherClassInfo::setClass(COSClassI* cls)
{
    class_ = cls;
    classID_ = cls ? cls->getClassID() : COSNameID();
}

Mobject_system* DispatcherClassInfo::getCurrentOs()
{
    return mdGetObjectSystem();
}

bool DispatcherClassInfo::isNewOs(Mobject_system* os) const
{
    return os && std::find(objectSystems_.begin(), objectSystems_.end(), os) == objectSystems_.end();
}

void DispatcherClassInfo::registerWithDispatcher(Mobject_system* os)
{
    if (!registrationEnabled_ || !os)
        return;
    // The object system keeps no class types yet; the registration is recorded
    // so that the class hears of the object system's end.
    try {
        objectSystems_.push_back(os);
    } catch (const std::bad_alloc&) {
        throw COSOutOfMemoryException();
    }
    os->addDeletionListener(this);
}

}  // namespace tesk
