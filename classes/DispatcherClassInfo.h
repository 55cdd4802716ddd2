// DispatcherClassInfo: a class's registration with the dispatcher's object systems.
#pragma once

#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSNameID.h>

namespace tesk {

class COSClassI;

/// Embedded in every class object. It remembers the object systems the class
/// was registered with, hears when one of them goes away, and takes the class
/// out of the others when the class goes.
class DispatcherClassInfo : public Brennick::DeletionListener {
public:
    DispatcherClassInfo() = default;
    DispatcherClassInfo(const DispatcherClassInfo&) = delete;
    DispatcherClassInfo& operator=(const DispatcherClassInfo&) = delete;
    ~DispatcherClassInfo() override;

    void notifyDeleted(Brennick::DeletionNotifier* notifier) override;

    void setClass(COSClassI* cls);
    /// The dispatcher's current object system, or null.
    static Mobject_system* getCurrentOs();
    /// False for null; true for an object system not registered with yet.
    bool isNewOs(Mobject_system* os) const;
    /// Registers the class with the object system; nothing for null.
    void registerWithDispatcher(Mobject_system* os);

private:
    COSClassI* class_ = nullptr;
    COSNameID classID_;
    std::vector<Mobject_system*> objectSystems_;
    bool registrationEnabled_ = true;
};

}  // namespace tesk
