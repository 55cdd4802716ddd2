// The methods of meta.MetaData: its private constructor, the default element of arrays of
// meta objects, and sealed forms of the handle methods that forward to handle's own.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>

#include "meta/COSPrivateConstructor.h"

namespace tesk {

class COSClass;

/// The private constructor of meta.MetaData, named "MetaData" also in classes that take over
/// its definition. Its signature has one output, the new object.
class MetaDataConstructor final : public COSPrivateConstructor {
public:
    using COSPrivateConstructor::COSPrivateConstructor;

    const char* getName() const override { return "MetaData"; }
};

/// The element the heterogeneous mixin asks for when an array of meta objects grows: a new
/// meta.MetaData object, made with the class's own client so that the private constructor
/// admits it. It owns its signature.
class DefaultScalarElementOverrideMI final : public COSMethodInfo {
public:
    /// Takes the signature over.
    DefaultScalarElementOverrideMI(COSClass* cls, COSMethodSignature* signature);
    ~DefaultScalarElementOverrideMI() override;

    const char* getName() const override { return "getDefaultScalarElement"; }
    const char* getDescription() const override
    {
        return "Return default scalar element for array expansion";
    }
    const char* getDetailedDescription() const override
    {
        return "Override of default method in Heterogeneous";
    }
    MemberAccess getMemberAccess() const override { return kProtectedAccess; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isFirstArgDispatch() const override { return false; }
    bool isStatic() const override { return true; }
    bool isAbstract() const override { return false; }
    bool isSealed() const override { return true; }

private:
    COSClass* class_;
    std::unique_ptr<COSMethodSignature> signature_;
};

/// A handle method re-declared for meta objects, sealed so that no meta-class redefines it.
/// The call goes to handle's method of the name, as a public caller, and at most its first
/// output comes back. It owns its signature; the name is borrowed.
class HandleMethodsOverrideBaseMI : public COSMethodInfo {
public:
    ~HandleMethodsOverrideBaseMI() override;

    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isSealed() const override { return true; }

protected:
    /// Takes the signature over.
    HandleMethodsOverrideBaseMI(COSClass* cls, COSMethodSignature* signature, const char* methodName);

    const char* methodName() const { return methodName_; }

private:
    COSClass* class_;
    std::unique_ptr<COSMethodSignature> signature_;
    const char* methodName_;
};

/// findobj; builds its own signature.
class HandleFindobjOverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleFindobjOverrideMI(COSClass* cls, const char* name);
    const char* getName() const override { return methodName(); }
};

/// findprop; builds its own signature.
class HandleFindpropOverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleFindpropOverrideMI(COSClass* cls, const char* name);
    const char* getName() const override { return methodName(); }
};

/// isvalid; the signature is given.
class HandleIsvalidOverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleIsvalidOverrideMI(COSClass* cls, COSMethodSignature* signature, const char* name);
    const char* getName() const override { return methodName(); }
};

/// notify with an event name; the signature is given.
class HandleNotify2OverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleNotify2OverrideMI(COSClass* cls, COSMethodSignature* signature, const char* name);
    const char* getName() const override { return methodName(); }
};

/// notify with an event name and event data; builds its own signature.
class HandleNotify3OverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleNotify3OverrideMI(COSClass* cls, const char* name);
    const char* getName() const override { return methodName(); }
};

/// addlistener for an event; builds its own signature.
class HandleAddListener3OverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleAddListener3OverrideMI(COSClass* cls, const char* name);
    const char* getName() const override { return methodName(); }
};

/// addlistener for properties given by their meta objects; builds its own signature.
class HandleAddListener4OverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleAddListener4OverrideMI(COSClass* cls, const char* name);
    const char* getName() const override { return methodName(); }
};

/// addlistener for a property given by its name; builds its own signature.
class HandleAddListener4stringOverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleAddListener4stringOverrideMI(COSClass* cls, const char* name);
    const char* getName() const override { return methodName(); }
};

/// addlistener for properties given by a cell of names; builds its own signature.
class HandleAddListener4cellOverrideMI final : public HandleMethodsOverrideBaseMI {
public:
    HandleAddListener4cellOverrideMI(COSClass* cls, const char* name);
    const char* getName() const override { return methodName(); }
};

} // namespace tesk
