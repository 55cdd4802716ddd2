// The definitions of the eight list classes and of meta.type: meta-classes
// without members whose objects are the inner nodes of the meta-object trees.
#pragma once

#include <tesk/COSClassInfo.h>

namespace tesk {

/// The two texts that tell one list class from another.
struct SchemaListTexts {
    const char* name;
    const char* description;
};

/// meta.ClassList: the meta objects of a package's classes.
inline constexpr SchemaListTexts kSchemaClassList { "ClassList", "Describes a DOVRIK class list" };
/// meta.PackageList: the meta objects of a package's sub-packages.
inline constexpr SchemaListTexts kSchemaPackageList { "PackageList", "Describes a DOVRIK package list" };
/// meta.FunctionList: the meta objects of a package's functions.
inline constexpr SchemaListTexts kSchemaFunctionList { "FunctionList", "Describes a DOVRIK function list" };
/// meta.TypeList: the meta.type objects of a package's types.
inline constexpr SchemaListTexts kSchemaTypeList { "TypeList", "Describes a DOVRIK type list" };
/// meta.PropertyList: the meta objects of a class's properties.
inline constexpr SchemaListTexts kSchemaPropertyList { "PropertyList", "Describes a DOVRIK property list" };
/// meta.MethodList: the meta objects of a class's methods.
inline constexpr SchemaListTexts kSchemaMethodList { "MethodList", "Describes a DOVRIK method list" };
/// meta.EventList: the meta objects of a class's events.
inline constexpr SchemaListTexts kSchemaEventList { "EventList", "Describes a DOVRIK event list" };
/// meta.EnumeratedValueList: the meta objects of a class's enumeration members.
inline constexpr SchemaListTexts kSchemaEnumerationList { "EnumeratedValueList",
    "Describes a list of enumerated values" };

/// What every list class answers: a hidden, abstract, sealed handle class
/// with tree links that only its own class may connect, whose objects hold no
/// data and are never destroyed on request (they go with their tree). Only
/// the texts differ from one list class to the next.
class SchemaListClass : public COSClassInfo {
public:
    ~SchemaListClass() override;

    const char* getName() const override { return texts_.name; }
    const char* getDescription() const override { return texts_.description; }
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

protected:
    explicit SchemaListClass(const SchemaListTexts& texts)
        : texts_(texts)
    {
    }

private:
    SchemaListTexts texts_;
};

class SchemaClassList final : public SchemaListClass {
public:
    SchemaClassList()
        : SchemaListClass(kSchemaClassList)
    {
    }
    ~SchemaClassList() override;
};

class SchemaPackageList final : public SchemaListClass {
public:
    SchemaPackageList()
        : SchemaListClass(kSchemaPackageList)
    {
    }
    ~SchemaPackageList() override;
};

class SchemaFunctionList final : public SchemaListClass {
public:
    SchemaFunctionList()
        : SchemaListClass(kSchemaFunctionList)
    {
    }
    ~SchemaFunctionList() override;
};

class SchemaTypeList final : public SchemaListClass {
public:
    SchemaTypeList()
        : SchemaListClass(kSchemaTypeList)
    {
    }
    ~SchemaTypeList() override;
};

class SchemaPropertyList final : public SchemaListClass {
public:
    SchemaPropertyList()
        : SchemaListClass(kSchemaPropertyList)
    {
    }
    ~SchemaPropertyList() override;
};

class SchemaMethodList final : public SchemaListClass {
public:
    SchemaMethodList()
        : SchemaListClass(kSchemaMethodList)
    {
    }
    ~SchemaMethodList() override;
};

class SchemaEventList final : public SchemaListClass {
public:
    SchemaEventList()
        : SchemaListClass(kSchemaEventList)
    {
    }
    ~SchemaEventList() override;
};

class SchemaEnumerationList final : public SchemaListClass {
public:
    SchemaEnumerationList()
        : SchemaListClass(kSchemaEnumerationList)
    {
    }
    ~SchemaEnumerationList() override;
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
    /// Deletes the data type the object stands for: the object owns it. The
    /// type is read from the object, not from the block handed in.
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
