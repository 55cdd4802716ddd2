// DispatcherClassInfo: a class's registration with the dispatcher's object systems.
#pragma once

#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSNameID.h>
#include <tesk/Enumeration.h>

#include "classes/Forward.h"

namespace tesk {

/// Embedded in every class object. It enters the class with each object
/// system once (as an opaque class type with its parents and precedences,
/// refreshing the dispatcher's cached lookups of its method names), remembers
/// the object systems it registered with, hears when one of them goes away,
/// and takes the class out of the others when the class goes.
class DispatcherClassInfo : public Brennick::DeletionListener {
public:
    /// The type index the object system's table of built-in types gives "opaque".
    static constexpr int kOpaqueTypeIdx = 17;

    DispatcherClassInfo() = default;
    DispatcherClassInfo(const DispatcherClassInfo&) = delete;
    DispatcherClassInfo& operator=(const DispatcherClassInfo&) = delete;
    /// Takes the class out of every object system still registered with.
    ~DispatcherClassInfo() override;

    void notifyDeleted(Brennick::DeletionNotifier* notifier) override;

    /// Registration is enabled unless the class's definition is a NoDispatcherClassInfo.
    void setClass(COSClassI* cls);
    /// The dispatcher's current object system, or null.
    static Mobject_system* getCurrentOs();
    /// False for null; true for an object system not registered with yet.
    bool isNewOs(Mobject_system* os) const;
    /// The class's type index in the object system; kOpaqueTypeIdx for null.
    int getTypeIdx(Mobject_system* os) const;
    /// Registers the class with the object system; nothing for null or when
    /// registration is not enabled. Callers register once per object system.
    void registerWithDispatcher(Mobject_system* os);
    /// Clears in every registered object system the precedence of this class
    /// over each named class; nothing without a current object system.
    void removePrecedences(Enumeration<COSNameID>& names);

    bool isRegistrationEnabled() const { return registrationEnabled_; }
    /// The object systems registered with, in registration order.
    const std::vector<Mobject_system*>& getObjectSystems() const { return objectSystems_; }

private:
    void refreshMethodNames();
    void registerParents(Mobject_system* os);
    void setPrecedences(Mobject_system* os);

    COSClassI* class_ = nullptr;
    COSNameID classID_;
    std::vector<Mobject_system*> objectSystems_;
    bool registrationEnabled_ = true;
};

} // namespace tesk
