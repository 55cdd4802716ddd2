// Dispatcher stand-in: absent until a test or host installs one.
#pragma once

#include "dispatcher/LanguageFunction.h"
#include "dispatcher/LanguageModule.h"
#include "dispatcher/Mfunction_handle.h"
#include "dispatcher/Mobject_system.h"
#include "dispatcher/NameHash.h"
#include "rulo/ruDir.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The dispatcher's name tables.
enum NameHashes { kFunctionNameHash = 0 };

// Identifier of the error sname_error raises.
inline constexpr const char* kMdErrInvalidName = "DOVRIK:dispatcher:invalidFunctionName";

struct MdispatcherState;
class MpathContext;

class Mdispatcher {
public:
    Mdispatcher();
    virtual ~Mdispatcher();
    Mdispatcher(const Mdispatcher&) = delete;
    Mdispatcher& operator=(const Mdispatcher&) = delete;

    // The running dispatcher; null when the library runs without one.
    static Mdispatcher* pDMain;
    // Whether calls are profiled in the cycle counter's bins; off unless a test turns it on.
    static bool md_counter;

    // The search path and what rides on it: the function-file extensions (".m", ".p", then null),
    // the generation that moves with every change of the path, the folder of a file.
    ruPath get_path() const;
    const char* const* get_extensions() const;
    std::uint32_t get_path_generation() const;
    const MpathContext* get_pathctxExported() const;

    // Queries of the execution stack. It is the process's, so calls made with no dispatcher
    // installed (through function handles) are on it too.

    // The function of the innermost frame; null outside every frame.
    static Mfh_DOVRIK_fn* GetCurrentlyExecutingFunctionOnQueryableExecutionStack();
    // The innermost function that is not a built-in.
    static Mfh_DOVRIK_fn* GetCurrentlyExecutingFunctionNotBuiltinOnQueryableExecutionStack();
    // The innermost function with the user-function mark: the code whose names a call resolves in.
    static Mfh_DOVRIK_fn* GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack();
    // The next function with the user-function mark further out than the current scope: its caller.
    static Mfh_DOVRIK_fn* GetPreviouslyExecutingFunctionScopeOnQueryableExecutionStack();
    // The depth of the innermost frame, each call one deeper than its caller; 0 outside every frame.
    static int GetCurrentlyExecutingFunctionDepthOnQueryableExecutionStack();

    // A name table, to intern names into with ut_namehash_add; null for a table it does not keep.
    utNameHash* get_namehash(NameHashes hash);
    // The function index of a name, made on its first use; indices start at 1. A null or
    // empty name is refused through sname_error.
    int set_hfuncname_to_funcidx(const char* name);
    // The name of an index as interned in the function-name table; null for an index never made.
    const char* get_hfuncname(int index) const;
    // The index as code with these imports sees its name: the index of the first import of a
    // class whose final name part is that name, else the index unchanged. Package imports
    // ("pkg.*") qualify nothing here: this stand-in does not know what packages hold.
    int remap_import_funcidx(int index, const std::vector<const char*>& imports);
    [[noreturn]] void sname_error(NameHashes hash, const char* name);
    // Drops what was resolved for an index.
    void clear_FuncidxTuple(int index);
    // Marks what was resolved for the name as liable to change; recorded only.
    void set_FuncidxTuple_volatile(const char* name);
    // The built-in function of an index, or null when the index names none.
    Mfunction_handle* lookup_builtin(int index, int nargs, vqArray_tag** args);
    // What a call of the index from the scope is bound to: a handle, kept by the dispatcher, whose
    // lookup answers for given inputs the method of the class of the first input that has one,
    // else the built-in, else null. Null for an index never made. This stand-in resolves alike
    // in every scope, which may be null.
    Mfunction_handle* get_binding(Mfh_DOVRIK_fn* scope, int index);
    // Whether a name differing from the index's only in letter case would serve the call better;
    // this stand-in matches names exactly, so never.
    bool GetBestCaseMatch(Mfh_DOVRIK_fn* scope, int index) const;
    // The function a call of the index from the scope reaches with these inputs, as its binding
    // answers; null for none. The path is not used.
    Mfh_DOVRIK_fn* lookup(Mfh_DOVRIK_fn* scope, int index, int nin, vqArray_tag** args, const void* path);
    // The function of the file of a path, the same one for the same path as long as the dispatcher
    // lives; its module is the file's, unloaded at first. Null for a null or empty path. The
    // context is not used.
    Mfh_DOVRIK_fn* create_fh_DOVRIK_fn(const char* path, const void* context);

private:
    friend struct MdispatcherState;
    friend void mdsim::setLoadBody(Mdispatcher&, const char*, mdsim::LoadBody, mdsim::LoadBody);
    friend void mdsim::setFileDefaults(Mdispatcher&, mdsim::FileDefaults);
    friend void mdsim::setCallBody(Mdispatcher&, const char*, mdsim::FunctionBody);
    std::unique_ptr<MdispatcherState> state_;
    std::unique_ptr<MfileModules> fileModules_;
};

// Asks the dispatcher to load whatever defines the package or class; nothing without a dispatcher.
void mdLoadModuleForPackageOrClass(const char* dottedName);
// The current object system, null until one is installed.
Mobject_system* mdGetObjectSystem();

namespace mdsim {

// Makes a fresh dispatcher the main one for its lifetime; the previous one returns after.
class DispatcherScope {
public:
    DispatcherScope();
    ~DispatcherScope();
    DispatcherScope(const DispatcherScope&) = delete;
    DispatcherScope& operator=(const DispatcherScope&) = delete;
    Mdispatcher& dispatcher() { return *dispatcher_; }

private:
    std::unique_ptr<Mdispatcher> dispatcher_;
    Mdispatcher* previous_;
};

// What a load request reaches (the name is never null); an empty hook loads nothing.
void setLoadModuleHook(std::function<void(const char* dottedName)> hook);
// Installs the object system mdGetObjectSystem returns until it is replaced or destroyed.
void setObjectSystem(Mobject_system* objectSystem);

using BuiltinBody = FunctionBody;
// A built-in function lookup_builtin finds under the name's index.
void registerBuiltin(Mdispatcher& dispatcher, const char* name, BuiltinBody body);
// A method of a class: a call of the name whose inputs include an array of that class (as
// vqGetClassName names it) reaches it before the built-in.
void registerMethod(Mdispatcher& dispatcher, const char* className, const char* name, BuiltinBody body);
// The indices clear_FuncidxTuple was called with, in order.
const std::vector<int>& clearedFuncidxTuples(const Mdispatcher& dispatcher);
// The names set_FuncidxTuple_volatile was called with, in order.
const std::vector<std::string>& volatileFuncidxTuples(const Mdispatcher& dispatcher);

} // namespace mdsim
