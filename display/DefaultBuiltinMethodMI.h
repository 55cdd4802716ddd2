// DefaultBuiltinMethodMI: a default method that forwards to the environment's
// built-in function of the same name (transpose, reshape, sort and the like).
#pragma once

#include <tesk/COSMethodInfo.h>
#include <tesk/COSString.h>
#include <tesk/InheritedMethodInfo.h>

#include "classes/Forward.h"
#include "display/DefaultMethodBase.h"

class Mdispatcher;
class Mfh_DOVRIK_fn;

namespace tesk {

/// A built-in function found at its first use and kept while the dispatcher
/// it came from runs.
class CachedBuiltin {
public:
    /// Null without a dispatcher. With askObjectSystem the object system's
    /// built-in for objects comes first. A name the dispatcher knows no
    /// built-in for raises.
    Mfh_DOVRIK_fn* find(const char* name, bool askObjectSystem);

private:
    Mfh_DOVRIK_fn* function_ = nullptr;
    Mdispatcher* dispatcher_ = nullptr;
};

/// Owns its name; the built-in is found at the first call
/// and kept while the same dispatcher runs.
class DefaultBuiltinMethodMI : public DefaultMethodBase {
public:
    DefaultBuiltinMethodMI(COSClassI* cls, const char* name);

    const char* getName() const override { return name_.getText(); }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

    /// The built-in function of the name; null without a dispatcher. A name
    /// the dispatcher knows no built-in for raises.
    Mfh_DOVRIK_fn* getFcn() const;

private:
    COSString name_;
    mutable CachedBuiltin function_;
};

/// Calls the function with the method's inputs and at least one output slot;
/// without a function the outputs stay null. A call that asked for no output
/// still returns a first output the function produced.
void forwardToBuiltin(
    Mfh_DOVRIK_fn* function, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs);

} // namespace tesk
