// The definitions of the meta-classes whose objects stand for members
// (meta.property, meta.method, meta.event, meta.EnumeratedValue,
// meta.DynamicProperty), their common bases, and meta.MetaData.
#pragma once

#include <tesk/COSClassInfo.h>

namespace tesk {

/// Base of the member meta-classes: handle classes in trees that only their
/// own class connects, holding the member's description as the data word.
/// Their objects go with their class, never on request.
class COSCustomMetaMemberInfo : public COSClassInfo {
public:
    ~COSCustomMetaMemberInfo() override;

    bool isOkToDestroy(const COSClient*, COSInterface*) override { return false; }
    bool canOtherClassContainThisClass(const COSNameID&) const override { return true; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return false; }
    bool isHandleClass() const override { return true; }
    bool isAbstract() const override { return true; }
    bool isSealed() const override { return false; }
    MemberAccess getConnectAccess() const override { return kPrivateAccess; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
};

class COSCustomMetaPropertyInfo : public COSCustomMetaMemberInfo {
public:
    ~COSCustomMetaPropertyInfo() override;
};

class COSCustomMetaMethodInfo : public COSCustomMetaMemberInfo {
public:
    ~COSCustomMetaMethodInfo() override;
    // A meta object may go once the method behind it is gone or no longer locked.
    bool isOkToDestroy(const COSClient* client, COSInterface* object) override;
};

class COSCustomMetaEventInfo : public COSCustomMetaMemberInfo {
public:
    ~COSCustomMetaEventInfo() override;
};

class COSCustomMetaEnumeratedValueInfo : public COSCustomMetaMemberInfo {
public:
    ~COSCustomMetaEnumeratedValueInfo() override;
};

/// meta.property.
class SchemaProperty final : public COSCustomMetaPropertyInfo {
public:
    ~SchemaProperty() override;

    const char* getName() const override { return "property"; }
    const char* getDescription() const override { return "Describes a DOVRIK property"; }
    /// Adds the attribute properties, the private constructor, the property
    /// events and meta.MetaData; defined beside the property implementations.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    /// The data word is given by whoever makes the meta object.
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface* object, void* data) override;
};

/// meta.method.
class SchemaMethod final : public COSCustomMetaMethodInfo {
public:
    ~SchemaMethod() override;

    const char* getName() const override { return "method"; }
    const char* getDescription() const override { return "Describes a DOVRIK method"; }
    /// Adds the attribute and signature properties, the private constructor and
    /// meta.MetaData; defined beside meta.EnumeratedValue's.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface* object, void* data) override;
};

/// meta.event.
class SchemaEvent final : public COSCustomMetaEventInfo {
public:
    ~SchemaEvent() override;

    const char* getName() const override { return "event"; }
    const char* getDescription() const override { return "Describes a DOVRIK event"; }
    /// Adds the attribute properties, the private constructor and meta.MetaData;
    /// defined beside the property implementations.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    /// Deletes the event description when it is destructible.
    void deallocateInstance(COSInterface* object, void* data) override;
};

/// meta.EnumeratedValue.
class SchemaEnumeration final : public COSCustomMetaEnumeratedValueInfo {
public:
    ~SchemaEnumeration() override;

    const char* getName() const override { return "EnumeratedValue"; }
    const char* getDescription() const override { return "Describes a DOVRIK enumeration"; }
    /// Adds the name and the two descriptions, the private constructor and meta.MetaData.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface* object, void* data) override;
};

/// meta.DynamicProperty: a property added to one object at run time.
class SchemaDynamicProperty final : public COSClassInfo {
public:
    ~SchemaDynamicProperty() override;

    const char* getName() const override { return "DynamicProperty"; }
    const char* getDescription() const override { return "Describes a DOVRIK dynamic property"; }
    /// Adds meta.property, the private name, type and value properties and the constructor;
    /// defined beside them.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    /// An empty description rooted at the object.
    void* allocateInstance(COSInterface* object) override;
    /// Deletes the description when it is destructible.
    void deallocateInstance(COSInterface* object, void* data) override;
    /// Only while the property hangs under no class.
    bool isOkToDestroy(const COSClient* client, COSInterface* object) override;
    bool canOtherClassContainThisClass(const COSNameID&) const override { return true; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return false; }
    bool isHandleClass() const override { return true; }
    MemberAccess getConnectAccess() const override { return kPrivateAccess; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
    bool isAbstract() const override { return true; }
    bool isSealed() const override { return true; }
    bool isConstructedOnLoad() const override { return false; }
};

/// meta.MetaData: the common base class of the meta-classes. Its instance
/// data is a one-byte placeholder block.
class SchemaMetaDataClass final : public COSClassInfo {
public:
    ~SchemaMetaDataClass() override;

    const char* getName() const override { return "MetaData"; }
    const char* getDescription() const override { return "Base class for all meta-classes"; }
    /// Adds its eleven methods; defined beside them.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface* object) override;
    void deallocateInstance(COSInterface* object, void* data) override;
    bool isHandleClass() const override { return true; }
    bool isConstructedOnLoad() const override { return false; }
};

} // namespace tesk
