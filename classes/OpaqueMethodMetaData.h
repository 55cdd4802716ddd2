// OpaqueMethodMetaData: one method of one class, or one function of one package, as a
// method array holds it.
#pragma once

#include <cstdint>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

#include "classes/COSClassI.h"
#include "classes/Forward.h"
#include "classes/OpaqueMetaData.h"
#include "classes/OpaqueMethodCallMetaData.h"
#include "foundation/Forward.h"

/// The base's name is the class name (the package name for a package
/// function). Carries the call state that calls through it reuse while it is
/// free, and the class's generation, so that a class rebuilt since is noticed.
class OpaqueMethodMetaData : public tesk::OpaqueMetaData {
public:
    /// What the lookup of a method name of a class (or function of a package) found: the
    /// arguments of the constructor but the names. Nothing was found when attributes is null.
    struct Found {
        tesk::COSClassI* cls = nullptr;
        tesk::COSInterfacePtr metaObject;
        /// Only for a package function.
        tesk::COSPackageI* package = nullptr;
        bool isStatic = false;
        const tesk::MethodsAttributes* attributes = nullptr;
        explicit operator bool() const { return attributes != nullptr; }
    };

    /// Class (may be null), its meta object (the package's for a package
    /// function), package (given only for a package function), class or
    /// package name, method name, static flag, attributes (never null).
    OpaqueMethodMetaData(tesk::COSClassI* cls, tesk::COSInterfacePtr metaObject, tesk::COSPackageI* package,
        tesk::COSNameID name, tesk::COSNameID methodName, bool isStatic,
        const tesk::MethodsAttributes* attributes);
    OpaqueMethodMetaData(const Found& found, tesk::COSNameID name, tesk::COSNameID methodName);
    ~OpaqueMethodMetaData() override;

    /// Same class (or package) name and, for other method meta data, the same method name.
    bool isEqual(tesk::OpaqueMetaData* other) override;
    OpaqueMethodMetaData* asMethodMetaData() override { return this; }

    /// The method array of the method name of a class (or package), or null:
    /// no class or package, no definition of the right kind, or an error of
    /// the user kind while loading.
    static vqArray_tag* getMethodMetaDataArray(
        tesk::COSNameID name, tesk::COSNameID methodName, bool isStatic);
    static vqArray_tag* getMethodMetaDataArray(
        tesk::COSClassI* cls, tesk::COSNameID methodName, bool isStatic);
    /// The lookup behind getMethodMetaDataArray, for a caller that makes the meta data itself
    /// (a call by name keeps it on its stack); errors of the user kind find nothing.
    static Found findMethod(const tesk::COSNameID& name, const tesk::COSNameID& methodName, bool isStatic);

    /// The meta data that calls by name share, one after the other, or null while a call uses
    /// it. Made in place on first use and never freed: between calls it holds no name, object
    /// or reference, only what it derived for the method it was bound to last and the
    /// resolution it keeps for that method.
    static OpaqueMethodMetaData* takeShared();
    /// Takes what a lookup found and the names for one call. Another method than the last
    /// one, or any change of the class system since, derives everything again and forgets
    /// the kept resolution. The meta object's reference moves over from what was found.
    void bind(Found&& found, tesk::COSNameID name, tesk::COSNameID methodName);
    /// Gives back the call's names and meta object, and a resolution kept for a caller of a
    /// class, whose name it would hold.
    void unbind();

    /// The meta object was destroyed, or the class was rebuilt since. Every call through a
    /// handle or a method array asks first.
    bool isOutdated() const
    {
        if (!metaObject_ || metaObject_->isDestroyed())
            return true;
        return class_ && class_->getGeneration() != generation_;
    }

    const tesk::COSNameID& getClassID() const { return name_; }
    const tesk::COSNameID& getMethodName() const { return methodName_; }
    const tesk::MethodsAttributes* getAttributes() const { return attributes_; }
    bool isStatic() const { return static_; }
    bool isPackageFunction() const { return packageFunction_; }
    bool isConstructor() const { return constructor_; }
    tesk::COSPackageI* getPackage() const { return package_; }
    tesk::COSClassI* getClass() const { return class_; }
    tesk::COSInterface* getMetaObject() const { return metaObject_; }
    const tesk::COSClient* getDefaultClient() const { return defaultClient_; }
    /// The class is defined by a class file, whose record a call holds locked.
    bool isClassFileClass() const { return classFileClass_; }
    const tesk::COSNameID& getAnyID() const { return any_; }
    OpaqueMethodCallMetaData& getCallState() { return callState_; }
    /// The library method calls through the method array resolved last.
    KeptMethod& getKeptMethod() { return kept_; }
    bool isInUse() const { return inUse_; }
    void setInUse(bool inUse) { inUse_ = inUse; }
    std::uint32_t getGeneration() const { return generation_; }

private:
    tesk::COSNameID methodName_;
    const tesk::MethodsAttributes* attributes_;
    bool static_;
    bool packageFunction_ = false;
    bool constructor_ = false;
    // A class keeps its definition record for life: asked once, not on every call.
    bool classFileClass_ = false;
    tesk::COSPackageI* package_;
    tesk::COSClassI* class_;
    tesk::COSInterfacePtr metaObject_;
    const tesk::COSClient* defaultClient_;
    tesk::COSNameID any_;
    OpaqueMethodCallMetaData callState_;
    KeptMethod kept_;
    bool inUse_ = false;
    std::uint32_t generation_ = 0;
    /// The class system's resolution generation when the derived fields were set.
    std::uint64_t derivedAt_ = 0;

    /// Sets what follows from the class (or package) and the method name.
    void derive(const tesk::MethodsAttributes* attributes);
    bool isDerivedFrom(const Found& found) const;
};

/// Uses a meta data's embedded call state when it is free, else a fresh one
/// for a call that re-enters it; the in-use flag is given back at the end.
/// Inline: every call through meta data takes one.
class CallStateLease {
public:
    explicit CallStateLease(OpaqueMethodMetaData* metaData)
        : metaData_(metaData)
        , state_(&metaData->getCallState())
        , fresh_(metaData->isInUse())
    {
        if (fresh_)
            state_ = makeState(metaData);
        else
            metaData->setInUse(true);
    }
    ~CallStateLease()
    {
        if (fresh_)
            freeState(state_);
        else
            metaData_->setInUse(false);
    }
    CallStateLease(const CallStateLease&) = delete;
    CallStateLease& operator=(const CallStateLease&) = delete;
    OpaqueMethodCallMetaData& get() { return *state_; }

private:
    // Out of line: only a call that re-enters its meta data takes them.
    static OpaqueMethodCallMetaData* makeState(OpaqueMethodMetaData* metaData);
    static void freeState(OpaqueMethodCallMetaData* state);

    OpaqueMethodMetaData* metaData_;
    OpaqueMethodCallMetaData* state_;
    bool fresh_;
};
