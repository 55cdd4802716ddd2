// The environment's evaluation of attribute and default texts, as far as class files use it:
// numbers, 'text', true, false, [], rows of values [1 2 3], cells {a, b} (nested), and (dotted)
// names, called with arguments or not.
#pragma once

#include <string>

#include "dispatcher/LanguageFunction.h"

class Mdispatcher;
class Mlm_DOVRIK_fn;
struct vqArray_tag;

namespace simclassfile {

inline constexpr const char* kParseError = "sim:classfile:ParseError";
inline constexpr const char* kUndefined = "sim:classfile:Undefined";
inline constexpr const char* kNoBody = "sim:classfile:NoBody";
// A call that gave no value where the expression needs one.
inline constexpr const char* kNoValue = "sim:classfile:NoValue";

// The code of functions the environment would run from files, by key: "<class name>/<function>"
// for a function of a class file, the path for a function file, the bare name for a function an
// expression calls. Registering a key again replaces its body.
void registerBody(const std::string& key, mdsim::FunctionBody body);
// The body of a key; null when none is registered.
const mdsim::FunctionBody* findBody(const std::string& key);
void clearBodies();

// The module whose local functions an expression evaluated without a function sees, for the
// scope's lifetime: the class file being read.
class ContextModule {
public:
    explicit ContextModule(Mlm_DOVRIK_fn* module);
    ~ContextModule();
    ContextModule(const ContextModule&) = delete;
    ContextModule& operator=(const ContextModule&) = delete;

private:
    Mlm_DOVRIK_fn* previous_;
};

// The value of the text as a new array. A name is, in this order, a local function of the
// function's module (of the context module without a function), a registered body, or a class
// (constructed with the arguments); else "sim:classfile:Undefined". Text that is no expression
// raises "sim:classfile:ParseError". Fits the host's expression hook.
vqArray_tag* evaluate(const char* text, Mfh_DOVRIK_fn* function);

} // namespace simclassfile
