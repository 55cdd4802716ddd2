// The definition of the meta package and of the meta.package class.
#pragma once

#include <tesk/COSClassInfo.h>
#include <tesk/COSPackage.h>

namespace tesk {

/// The definition of the package "meta": a name and a description; it
/// loads nothing and keeps the package for good.
class SchemaPackageInfo final : public COSPackageInfo {
public:
    ~SchemaPackageInfo() override;

    const char* getName() override { return "meta"; }
    const char* getDescription() override
    {
        return "The package containing classes used to represent meta components.";
    }
    void initializePackage(COSPackage*) override { }
};

/// meta.package: each object stands for one package object, its data word,
/// and has the package's list objects as children.
class SchemaPackage final : public COSClassInfo {
public:
    ~SchemaPackage() override;

    const char* getName() const override { return "package"; }
    const char* getDescription() const override { return "Describes a DOVRIK package"; }
    /// Adds the name, the member lists, the containing package, fromName,
    /// getAllPackages and meta.MetaData; defined beside the list properties.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    /// The package is attached by the package itself.
    void* allocateInstance(COSInterface*) override { return nullptr; }
    /// Deletes the package given as data when it is destructible.
    void deallocateInstance(COSInterface* object, void* data) override;
    /// While its package is locked the object stays.
    bool isOkToDestroy(const COSClient* client, COSInterface* object) override;
    bool canOtherClassContainThisClass(const COSNameID&) const override { return true; }
    bool canThisClassContainOtherClass(const COSNameID&) const override { return true; }
    bool isHandleClass() const override { return true; }
    bool isAbstract() const override { return true; }
    bool isSealed() const override { return true; }
    MemberAccess getConnectAccess() const override { return kPrivateAccess; }
    COSConnectivity getConnectivity() const override { return kTreeConnectivity; }
    bool areChildrenSaved() const override { return false; }
    bool isConstructedOnLoad() const override { return false; }
    /// Restores a saved package reference: the meta object of the package
    /// that field "Name" of the saved structure names, loaded when needed;
    /// the result stays as it was for anything else.
    void customLoad(COSInterfacePtr& result, COSValue saved, COSDataTypePtr savedType) override;
};

} // namespace tesk
