// The definitions of the eight list classes and of meta.type: meta-classes
// without members whose objects are the inner nodes of the meta-object trees.
#pragma once

#include <tesk/COSClassInfo.h>

namespace tesk {

/// What every list class answers: a hidden, abstract, sealed handle class
/// with tree links that only its own class may connect, whose objects hold
/// no data and are never destroyed on request (they go with their tree).
class SchemaListClass : public COSClassInfo {
public:
    ~SchemaListClass() override;

    void initializeClass(COSClass*, const COSClient*) override { }
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isOkToDestroy(const COSClient*, COSInterface*) override { return false; }
    bool canOtherClassContainThisClass(const COSNameID&) const override { return true; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return true; }
    bool isHandleClass() const override { return true; }
    bool isHidden() const override { return true; }
    bool isAbstract() const override { return true; }
    bool isSealed() const override { return true; }
    MemberAccess getConnectAccess() const override { return kPrivateAccess; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
};

/// meta.ClassList: the meta objects of a package's classes.
class SchemaClassList final : public SchemaListClass {
public:
    const char* getName() const override { return "ClassList"; }
    const char* getDescription() const override { return "Describes a DOVRIK class list"; }
};

/// meta.PackageList: the meta objects of a package's sub-packages.
class SchemaPackageList final : public SchemaListClass {
public:
    const char* getName() const override { return "PackageList"; }
    const char* getDescription() const override { return "Describes a DOVRIK package list"; }
};

/// meta.FunctionList: the meta objects of a package's functions.
class SchemaFunctionList final : public SchemaListClass {
public:
    const char* getName() const override { return "FunctionList"; }
    const char* getDescription() const override { return "Describes a DOVRIK function list"; }
};

/// meta.TypeList: the meta.type objects of a package's types.
class SchemaTypeList final : public SchemaListClass {
public:
    const char* getName() const override { return "TypeList"; }
    const char* getDescription() const override { return "Describes a DOVRIK type list"; }
};

/// meta.PropertyList: the meta objects of a class's properties.
class SchemaPropertyList final : public SchemaListClass {
public:
    const char* getName() const override { return "PropertyList"; }
    const char* getDescription() const override { return "Describes a DOVRIK property list"; }
};

/// meta.MethodList: the meta objects of a class's methods.
class SchemaMethodList final : public SchemaListClass {
public:
    const char* getName() const override { return "MethodList"; }
    const char* getDescription() const override { return "Describes a DOVRIK method list"; }
};

/// meta.EventList: the meta objects of a class's events.
class SchemaEventList final : public SchemaListClass {
public:
    const char* getName() const override { return "EventList"; }
    const char* getDescription() const override { return "Describes a DOVRIK event list"; }
};

/// meta.EnumeratedValueList: the meta objects of a class's enumeration members.
class SchemaEnumerationList final : public SchemaListClass {
public:
    const char* getName() const override { return "EnumeratedValueList"; }
    const char* getDescription() const override { return "Describes a list of enumerated values"; }
};

/// meta.type: its objects stand for registered data types and own them.
class SchemaType final : public COSClassInfo {
public:
    ~SchemaType() override;

    const char* getName() const override { return "type"; }
    const char* getDescription() const override { return "Describes a DOVRIK type"; }
    void initializeClass(COSClass*, const COSClient*) override { }
    /// The data word is set to the data type by whoever registers it.
    void* allocateInstance(COSInterface*) override { return nullptr; }
    /// Deletes the data type the object stands for.
    void deallocateInstance(COSInterface* object, void* data) override;
    bool isOkToDestroy(const COSClient*, COSInterface*) override { return false; }
    bool canOtherClassContainThisClass(const COSNameID&) const override { return true; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return false; }
    bool isHandleClass() const override { return true; }
    bool isHidden() const override { return true; }
    bool isAbstract() const override { return true; }
    bool isSealed() const override { return true; }
    MemberAccess getConnectAccess() const override { return kPrivateAccess; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
};

} // namespace tesk
