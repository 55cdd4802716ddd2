// Deletion notification: objects that must hear when another object goes away.
#pragma once

#include <set>

namespace Brennick {

class DeletionNotifier;

// Told by each notifier it is registered with when that notifier is destroyed.
class DeletionListener {
public:
    virtual ~DeletionListener() = default;
    virtual void notifyDeleted(DeletionNotifier* notifier) = 0;
};

// Keeps its listeners ordered by address, each once, and tells every one as it is destroyed.
class DeletionNotifier {
public:
    DeletionNotifier() = default;
    DeletionNotifier(const DeletionNotifier&) = delete;
    DeletionNotifier& operator=(const DeletionNotifier&) = delete;
    // A listener removed while others are told is not told.
    virtual ~DeletionNotifier();
    virtual void addDeletionListener(DeletionListener* listener);
    virtual void removeDeletionListener(DeletionListener* listener);

private:
    std::set<DeletionListener*> listeners_;
};

} // namespace Brennick
