// SchemaDovrikMultiListener: the classes event.listener and event.proplistener, whose objects
// are listeners the language makes.
#pragma once

#include <tesk/COSClassInfo.h>

namespace tesk {

/// Either class: a handle class whose instance data is one DovrikMultiListener, shown through
/// properties bound to it and set up by the constructors. The property-listener form derives
/// from event.listener and shares its data block, so both classes' properties reach the same
/// multi-listener.
class SchemaDovrikMultiListener final : public COSClassInfo {
public:
    explicit SchemaDovrikMultiListener(bool propertyListener);
    ~SchemaDovrikMultiListener() override;

    const char* getName() const override { return propertyListener_ ? "proplistener" : "listener"; }
    const char* getDescription() const override
    {
        return propertyListener_ ? "A class for listening to property events"
                                 : "A class for listening to events";
    }
    void initializeClass(COSClass* cls, const COSClient* client) override;
    /// A new DovrikMultiListener: enabled, separate containers, nothing listened to yet.
    void* allocateInstance(COSInterface* object) override;
    /// Detaches and destroys the multi-listener; one running a notification goes when it ends.
    void deallocateInstance(COSInterface* object, void* data) override;
    bool canOtherClassContainThisClass(const COSNameID&) const override { return false; }
    bool isHandleClass() const override { return true; }
    bool isConstructedOnLoad() const override { return true; }
    MemberAccess getConnectAccess() const override { return kPrivateAccess; }
    COSConnectivity getConnectivity() const override { return kListConnectivity; }

private:
    COSClass* class_ = nullptr;
    bool propertyListener_;
};

} // namespace tesk
