// COSCustomMetaClass and COSUseCustomMetaData: how a class supplies its own
// meta-classes for itself and its members.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/Export.h>
#include <tesk/MetaClassBase.h>

namespace tesk {

class COSClass;
class COSClient;

/// The definition of a custom meta class: a subclass of meta.class whose
/// objects represent the classes that use it. It names the classes whose
/// objects represent their members, and may take over property access on
/// its meta objects. By default the members get the standard meta-classes
/// and property access goes the standard way.
class TESK_API COSCustomMetaClass : public MetaClassBase {
public:
    ~COSCustomMetaClass() override;

    /// meta.property
    virtual COSNameID getMetaPropertyClassID() const;
    /// meta.method
    virtual COSNameID getMetaMethodClassID() const;
    /// meta.event
    virtual COSNameID getMetaEventClassID() const;
    /// meta.EnumeratedValue
    virtual COSNameID getMetaEnumeratedValueClassID() const;
    /// Called once for each class that takes this meta class; accepts all.
    virtual void validateClass(COSClass*) { }
    /// Writes the property of a meta object; by default the standard way,
    /// whoever the client.
    virtual void customSetPropertyValue(
        const COSClient* client, COSInterfacePtr& object, COSInterfacePtr& property, COSValue value);
    /// Reads the property of a meta object; by default the standard way.
    virtual COSValue customGetPropertyValue(
        const COSClient* client, COSInterfacePtr& object, COSInterfacePtr& property);

    /// The standard read and write of a meta object's property, which the
    /// defaults above forward to.
    static COSValue getPropertyValue(COSInterfacePtr& object, COSInterfacePtr& property);
    static void setPropertyValue(COSInterfacePtr& object, COSInterfacePtr& property, COSValue value);
};

/// A second base of a class definition whose class is represented by an
/// object of a custom meta class instead of meta.class.
class TESK_API COSUseCustomMetaData {
public:
    /// The name ID of the meta class; by default meta.class itself.
    virtual COSNameID getMetaClassClassID() const;
    virtual ~COSUseCustomMetaData();
};

} // namespace tesk
