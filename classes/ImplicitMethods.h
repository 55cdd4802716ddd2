// The implicit methods the class object gives every class: newarray, empty,
// colon of enumerations and the concatenation methods of scalar classes.
#pragma once

#include <memory>
#include <vector>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSString.h>
#include <tesk/InheritedMethodInfo.h>

#include "classes/Forward.h"
#include "classes/ImplicitMethodBase.h"

struct vqArray_tag;
class Mdispatcher;
class Mfh_DOVRIK_fn;

namespace tesk {

class COSClass;

/// The static method newarray: an array of new objects on which no
/// constructor runs.
class NewArrayMI : public ImplicitMethodBase<COSMethodInfo>,
                   public InvisibleMetaData,
                   public StandardStaticMethod {
public:
    explicit NewArrayMI(COSClassI* cls);

    const char* getName() const override { return "newarray"; }
    const char* getDescription() const override { return "Creates an object array."; }
    MemberAccess getMemberAccess() const override { return kPrivateAccess; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isStatic() const override { return true; }
    bool isSealed() const override { return true; }
};

/// The static method empty: an object array of the class without elements.
class ArrayEmptyMI : public ImplicitMethodBase<COSMethodInfo>, public StandardStaticMethod {
public:
    explicit ArrayEmptyMI(COSClassI* cls);

    /// The description of empty for the class: the scalar form for a class
    /// whose objects should or must be scalar.
    [[nodiscard]] static ArrayEmptyMI* createEmptyMethod(COSClassI* cls);

    const char* getName() const override { return "empty"; }
    const char* getDescription() const override { return "Returns an empty object array of the given size"; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isStatic() const override { return true; }
};

/// empty of a class whose objects should be scalar (warns) or must be (refuses).
class ScalarEmptyMI : public ArrayEmptyMI {
public:
    using ArrayEmptyMI::ArrayEmptyMI;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// colon of an enumeration, which enumerations do not support.
class EnumerationColonMI : public InheritedMethodInfo {
public:
    explicit EnumerationColonMI(COSClass* cls);
    ~EnumerationColonMI() override;

    const char* getName() const override { return "colon"; }
    const char* getDescription() const override
    {
        return "colon method for enumeration derived from built-in classes";
    }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isVisible() const override { return false; }

private:
    COSClass* cls_;
    std::unique_ptr<COSMethodSignature> signature_;
};

/// cat, horzcat or vertcat of a class whose objects should or must be
/// scalar: refuses or warns, then concatenates with the built-in function.
class ScalarCatMethodMI : public COSMethodInfo {
public:
    ScalarCatMethodMI(COSClassI* cls, const char* name);
    ~ScalarCatMethodMI() override;

    const char* getName() const override { return name_.getText(); }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isFirstArgDispatch() const override { return false; }
    bool doesMethodOverrideAllSignatures() const override { return true; }

private:
    COSClassI* cls_;
    COSString name_;
    std::unique_ptr<COSMethodSignature> signature_;
};

/// The signature of the forwarding methods: "varargin" of type "any" with
/// variable inputs, and "varargout" of type "any" with variable outputs.
[[nodiscard]] COSMethodSignature* createForwardingSignature();

/// The arrays that a method's input cells hold.
std::vector<vqArray_tag*> inputArrays(int inputCount, const COSValue* inputs);

/// The environment's error for a built-in function that cannot be reached.
[[noreturn]] void raiseUndefinedBuiltin(const char* name);

/// The built-in function of the name under the dispatcher; with
/// askObjectSystem the object system's built-in for objects comes first. An
/// empty name, or one the dispatcher knows no built-in for, raises.
Mfh_DOVRIK_fn* findBuiltin(Mdispatcher& dispatcher, const char* name, bool askObjectSystem);

/// Calls the built-in function of the name under the main dispatcher directly, not through
/// method dispatch, with one requested output, and gives back that output. No dispatcher, a
/// name findBuiltin refuses, or a call that gives no output raise.
vqArray_tag* callBuiltinFunction(const char* name, int count, vqArray_tag** arrays);

} // namespace tesk
