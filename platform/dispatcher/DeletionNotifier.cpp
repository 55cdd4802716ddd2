#include "dispatcher/DeletionNotifier.h"

namespace Brennick {

DeletionNotifier::~DeletionNotifier()
{
    // Take each listener out before telling it, so that listeners may remove themselves or
    // others while being told.
    while (!listeners_.empty()) {
        DeletionListener* listener = *listeners_.begin();
        listeners_.erase(listeners_.begin());
        listener->notifyDeleted(this);
    }
}

void DeletionNotifier::addDeletionListener(DeletionListener* listener)
{
    if (listener)
        listeners_.insert(listener);
}

void DeletionNotifier::removeDeletionListener(DeletionListener* listener)
{
    listeners_.erase(listener);
}

} // namespace Brennick
