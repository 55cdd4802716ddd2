// HeterogeneousClassInfo: the definition of "dovrik.mixin.Heterogeneous", the
// abstract mixin whose hierarchies may form arrays of mixed classes, and the
// descriptions of its four methods.
#pragma once

#include <memory>

#include <tesk/COSClassInfo.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>

namespace tesk {

/// The mixin keeps no instance data; its arrays track deletion through root
/// records.
class HeterogeneousClassInfo final : public COSClassInfo {
public:
    ~HeterogeneousClassInfo() override;

    const char* getName() const override { return "Heterogeneous"; }
    const char* getDescription() const override { return "Enable heterogeneous array formation"; }
    /// Adds cat, vertcat, horzcat and getDefaultScalarElement, in that order.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    void* allocateInstance(COSInterface*) override { return nullptr; }
    void deallocateInstance(COSInterface*, void*) override { }
    bool isHandleClass() const override { return false; }
    bool isHandleCompatible() const override { return true; }
    bool isAbstract() const override { return true; }
    bool isConstructedOnLoad() const override { return false; }
    bool usesRootRecords() const override { return true; }
};

/// A method of the mixin: sealed, dispatched on no argument and overriding
/// every signature of its name. Owns its signature; the texts are static.
class HetMethodsBaseMI : public COSMethodInfo {
public:
    HetMethodsBaseMI(COSClass* cls, const char* name, COSMethodSignature* signature, const char* description,
        const char* detailedDescription);
    ~HetMethodsBaseMI() override;

    const char* getName() const override { return name_; }
    const char* getDescription() const override { return description_; }
    const char* getDetailedDescription() const override { return detailedDescription_; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    bool isFirstArgDispatch() const override { return false; }
    bool isSealed() const override { return true; }
    bool doesMethodOverrideAllSignatures() const override { return true; }

protected:
    COSClass* getClass() const { return class_; }

private:
    COSClass* class_;
    const char* name_;
    std::unique_ptr<COSMethodSignature> signature_;
    const char* description_;
    const char* detailedDescription_;
};

class HetCatMI final : public HetMethodsBaseMI {
public:
    explicit HetCatMI(COSClass* cls);
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

class HetVertcatMI final : public HetMethodsBaseMI {
public:
    explicit HetVertcatMI(COSClass* cls);
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

class HetHorzcatMI final : public HetMethodsBaseMI {
public:
    explicit HetHorzcatMI(COSClass* cls);
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// Protected and static, and not sealed: the classes of a hierarchy whose
/// root is abstract supply their own.
class HetGetDefaultScalarElementMI final : public HetMethodsBaseMI {
public:
    explicit HetGetDefaultScalarElementMI(COSClass* cls);
    MemberAccess getMemberAccess() const override { return kProtectedAccess; }
    bool isStatic() const override { return true; }
    bool isAbstract() const override { return false; }
    bool isSealed() const override { return false; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// Gives meta.MetaData, and through it every meta-class, the mixin as a
/// superclass; nothing when meta.MetaData is not loaded.
void addHeterogeneousSuperclassToMetaData();

} // namespace tesk
