// MetaClassBase: what the definitions of the meta-classes answer alike.
#pragma once

#include <tesk/COSClassInfo.h>
#include <tesk/Export.h>

namespace tesk {

/// Base of the definitions of meta.class and of custom meta classes. Meta
/// objects hang in trees under their class or package, may contain and be
/// contained by anything, are handles, and are never saved with their
/// children. Holds no data.
class TESK_API MetaClassBase : public COSClassInfo {
public:
    ~MetaClassBase() override;

    /// Whether the meta object (and with it its class) may go: always for a
    /// removed class or one whose data is gone; otherwise not while the class
    /// has subclasses, is locked, or has instances beyond those it holds
    /// itself. Releases the member data of a generic class on the way.
    bool isOkToDestroy(const COSClient* client, COSInterface* metaObject) override;
    bool canOtherClassContainThisClass(const COSNameID&) const override { return true; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return true; }
    bool isHandleClass() const override { return true; }
    MemberAccess getConnectAccess() const override { return kPrivateAccess; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
    bool areChildrenSaved() const override { return false; }
    bool isAbstract() const override { return true; }
    bool isSealed() const override { return false; }
    /// Restores a saved class reference: the meta object of the class that
    /// field "Name" of the saved structure names, loaded when needed; the
    /// result stays as it was for anything else.
    void customLoad(COSInterfacePtr& result, COSValue value, COSDataTypePtr type) override;
};

} // namespace tesk
