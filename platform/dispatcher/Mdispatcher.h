// Dispatcher stand-in: absent until a test or host installs one.
#pragma once

#include "dispatcher/Mfunction_handle.h"
#include "dispatcher/Mobject_system.h"
#include "dispatcher/NameHash.h"
#include "rulo/ruDir.h"

#include <cstdint>
#include <functional>
#include <memory>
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

    // The search path and what rides on it: the function-file extensions (".m", ".p", then null),
    // the generation that moves with every change of the path, the folder of a file.
    ruPath get_path() const;
    const char* const* get_extensions() const;
    std::uint32_t get_path_generation() const;
    const MpathContext* get_pathctxExported() const;

    // Depth of the function executing now; 0 when none is.
    int GetCurrentlyExecutingFunctionDepthOnQueryableExecutionStack() const;
    // A name table, to intern names into with ut_namehash_add; null for a table it does not keep.
    utNameHash* get_namehash(NameHashes hash);
    // The function index of a name, made on its first use; indices start at 1. A null or
    // empty name is refused through sname_error.
    int set_hfuncname_to_funcidx(const char* name);
    // The name of an index as interned in the function-name table; null for an index never made.
    const char* get_hfuncname(int index) const;
    [[noreturn]] void sname_error(NameHashes hash, const char* name);
    // Drops what was resolved for an index.
    void clear_FuncidxTuple(int index);
    // The built-in function of an index, or null when the index names none.
    Mfunction_handle* lookup_builtin(int index, int nargs, vqArray_tag** args);

private:
    friend struct MdispatcherState;
    std::unique_ptr<MdispatcherState> state_;
};

// Asks the dispatcher to load whatever defines the package or class; nothing without a dispatcher.
void mdLoadModuleForPackageOrClass(const char* dottedName);
// The current object system, null until one is installed.
Mobject_system* mdGetObjectSystem();

// The function executing now, by the identity of what runs it; null when none runs. Functions
// called through function handles run here whether or not a dispatcher is installed.
const void* mdGetCurrentlyExecutingFunction();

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

using BuiltinBody = std::function<void(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)>;
// A built-in function lookup_builtin finds under the name's index.
void registerBuiltin(Mdispatcher& dispatcher, const char* name, BuiltinBody body);
void setExecutionDepth(Mdispatcher& dispatcher, int depth);
// The indices clear_FuncidxTuple was called with, in order.
const std::vector<int>& clearedFuncidxTuples(const Mdispatcher& dispatcher);

} // namespace mdsim
