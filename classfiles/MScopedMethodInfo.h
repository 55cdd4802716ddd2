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

    /// Finds the function when it is not held or may have changed.
    virtual void init() = 0;
    /// The name text of the class the method belongs to; null when there is none.
    virtual const char* getClassName() const = 0;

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
    Mlm_DOVRIK_fn* loadModule_ = nullptr;
    Mfh_DOVRIK_fn* function_ = nullptr;
    COSString functionName_;
    std::uint32_t pathGeneration_ = 0;
};

} // namespace tesk
