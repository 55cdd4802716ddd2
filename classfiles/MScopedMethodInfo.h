// MScopedMethodInfo: the description of a class member bound to a function of the dispatcher.
#pragma once

#include <cstdint>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

#include "dispatcher/Mlm_LoadModuleClient.h"
#include "foundation/COSGenericMethodI.h"

class Mfh_DOVRIK_fn;
class Mlm_DOVRIK_fn;

namespace tesk {

class MDefinedClassInfo;

/// A method written in the environment's language: it names the function its code is looked
/// up under and, once found, holds the function and listens to the load module it came from.
/// Subclasses say how the function is found and which class it belongs to.
class MScopedMethodInfo : public COSGenericMethodI, public Mlm_LoadModuleClient<Mlm_DOVRIK_fn> {
public:
    /// A null function name gives none; with a load module, listens to it from the start.
    MScopedMethodInfo(COSString name, const char* functionName, Mlm_DOVRIK_fn* loadModule);
    ~MScopedMethodInfo() override;

    /// Class-file code may run while its class is in use.
    bool isLocked() const override { return false; }
    /// Whatever its signature, a definition replaces the one it overrides.
    bool doesMethodOverrideAllSignatures() const override { return true; }

    /// Calls the function with the inputs' arrays after resolving it. Without a function, a
    /// method of a class or a package function raises undefinedMethod; one of neither calls
    /// nothing. With no output
    /// asked for, one is given back exactly when the function assigned it. Access is the
    /// caller's to check.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

    /// Finds the function when it is not held or may have changed.
    virtual void init() = 0;
    /// The name text of the class the method belongs to; null when there is none.
    virtual const char* getClassName() const = 0;
    /// The owner an undefinedMethod error names when no function is found: the class; null
    /// when such a call calls nothing.
    virtual const char* getUndefinedOwnerName() const { return getClassName(); }
    /// The module's file is gone: the next use resolves again.
    void lmUnloaded() override;
    /// The file of the function; "Not on DOVRIK path" when none is found, null for a function
    /// of no file.
    virtual const char* getFullPath();

    /// Gives the method the signature the class file declares: named arguments with the given
    /// types ("any" where a name has none), variable when the last name is "varargin" or
    /// "varargout"; with more types than names, the types alone and never variable.
    void createSignature(const std::vector<COSNameID>& outputNames, const std::vector<COSNameID>& outputTypes,
        const std::vector<COSNameID>& inputNames, const std::vector<COSNameID>& inputTypes);

    Mlm_DOVRIK_fn* getLoadModule() const { return loadModule_; }
    Mfh_DOVRIK_fn* getFunction() const { return function_; }
    const COSString& getFunctionName() const { return functionName_; }
    std::uint32_t getPathGeneration() const { return pathGeneration_; }

protected:
    /// As above, for a subclass that adds kind bits of its own.
    MScopedMethodInfo(COSString name, const char* functionName, Mlm_DOVRIK_fn* loadModule, std::uint8_t kind);
    /// One input and one output of type "any", both variable: for code whose file declares no
    /// signature the class system may hold it to.
    void setVariableAnySignature();
    /// Takes the dispatcher's path generation; true when it moved since the last time.
    bool takePathGeneration();
    /// Listens to the module (none for null) in place of the one held.
    void listenTo(Mlm_DOVRIK_fn* module);
    /// The file text getFullPath gives for a function.
    static const char* fullPathOf(const Mfh_DOVRIK_fn* function);
    /// The name text of the record's class object; null before the class is built.
    static const char* classNameOf(const MDefinedClassInfo& record);

    Mlm_DOVRIK_fn* loadModule_ = nullptr;
    Mfh_DOVRIK_fn* function_ = nullptr;
    COSString functionName_;
    std::uint32_t pathGeneration_ = 0;
};

} // namespace tesk
