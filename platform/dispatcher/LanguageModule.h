// Language modules: the units the dispatcher loads files of the environment's language as.
#pragma once

#include "dispatcher/LanguageFunction.h"
#include "dispatcher/Mlm_LoadModuleClient.h"
#include "rulo/ruDir.h"
#include "rulo/ruTimeStamp.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class Mdispatcher;
class Mfh_DOVRIK_fn;
struct vqArray_tag;

// Load states of a module.
enum MlmState : int { kModuleNotLoaded = 0, kModuleLoading = 1, kModuleLoaded = 2 };

// A module: its file, its functions (the first is the file's own) and its load state. A load may
// leave a step pending that whoever finds the mark set runs (first_operation).
class Mlm_DOVRIK_fn {
public:
    Mlm_DOVRIK_fn(Mdispatcher* dispatcher, const char* path);
    // Lets go of the listeners still registered.
    virtual ~Mlm_DOVRIK_fn();
    Mlm_DOVRIK_fn(const Mlm_DOVRIK_fn&) = delete;
    Mlm_DOVRIK_fn& operator=(const Mlm_DOVRIK_fn&) = delete;

    // The kind code of the module's functions.
    virtual int get_FunctionType() const;
    // Loads an unloaded module with interrupts held off, in state 1 while it loads. An error
    // leaves it unloaded and propagates; a module already loaded, or being loaded, is left as it is.
    void try_load();
    // Tells every listener the module's file is unloaded, then returns a loaded module that nothing
    // holds to state 0; a held module, or one being loaded, stays as it is.
    void unload();
    // Lets go of a listener: it leaves the set and hears lmReleased.
    void release_client(Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client);
    // The step a load left pending; nothing unless the module has one.
    virtual void first_operation() { }

    int get_state() const { return state_; }
    bool is_pending_initialization() const { return pendingInitialization_; }
    void clear_pending_initialization() { pendingInitialization_ = false; }
    // Null for a module without a file.
    const char* get_file_path() const { return path_.empty() ? nullptr : path_.c_str(); }
    // The file's own function; null while the module has none.
    Mfh_DOVRIK_fn* get_first_function() const { return functions_.empty() ? nullptr : functions_.front(); }
    Mdispatcher* get_dispatcher() const { return dispatcher_; }

    // Whether the listener is in the module's set.
    bool has_client(const Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client) const;
    std::size_t client_count() const { return clients_.size(); }

    // Two counts of holds on the module: references to it and uses of its code. Lowering a count
    // at 0 leaves it at 0.
    void incr_ref() { ++refCount_; }
    void decr_ref() { refCount_ = refCount_ > 0 ? refCount_ - 1 : 0; }
    int get_ref_count() const { return refCount_; }
    void incr_use() { ++useCount_; }
    void decr_use() { useCount_ = useCount_ > 0 ? useCount_ - 1 : 0; }
    int get_use_count() const { return useCount_; }

    // The local functions of the module's file, made while the file is read (the function must
    // be of this module) and dropped when the module returns to state 0 or its load fails. They
    // are found by the function index of their names; a later one of a name hides none before it.
    Mfh_DOVRIK_fn* add_local_function(std::unique_ptr<Mfh_DOVRIK_fn> function);
    // Null when the file has no local function of that index.
    Mfh_DOVRIK_fn* find_local_function(int index) const;
    std::size_t local_function_count() const { return locals_.size(); }
    // Whether a lookup from the file's code reaches past its own local functions; on at first.
    bool get_search_option() const { return searchOption_; }
    void set_search_option(bool on) { searchOption_ = on; }

protected:
    // The loading itself; true when it leaves the first operation pending.
    virtual bool load_mf() { return false; }
    // Runs as a load starts, before the file is read.
    virtual void before_load() { }

private:
    friend class Mfh_DOVRIK_fn;
    // Only a client keeps its own registration, so that it always knows the set it is in.
    friend class Mlm_LoadModuleClient<Mlm_DOVRIK_fn>;
    void add_client(Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client);
    void remove_client(Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client);
    void enter_function(Mfh_DOVRIK_fn* function) { functions_.push_back(function); }
    void remove_function(Mfh_DOVRIK_fn* function);

    Mdispatcher* dispatcher_;
    std::string path_;
    std::vector<Mfh_DOVRIK_fn*> functions_;
    int state_ = kModuleNotLoaded;
    bool pendingInitialization_ = false;
    int refCount_ = 0;
    int useCount_ = 0;
    std::vector<Mlm_LoadModuleClient<Mlm_DOVRIK_fn>*> clients_;
    // After functions_: a local function leaves that list as it goes.
    std::vector<std::pair<int, std::unique_ptr<Mfh_DOVRIK_fn>>> locals_;
    bool searchOption_ = true;
};

// The module of a file on the search path.
class Mlm_file : public Mlm_DOVRIK_fn {
public:
    using Mlm_DOVRIK_fn::Mlm_DOVRIK_fn;
    // The search-path folder that holds the file; no folder when the file is not reached
    // through the path.
    ruDir get_dir() const;
    // The file's time stamp as its last load read it; the stamp of no file before any load.
    const ruTimeStamp_tag* get_time_stamp() const { return timeStamp_.get(); }

protected:
    void before_load() override;

private:
    std::shared_ptr<ruTimeStamp_tag> timeStamp_ { ruCreateTimeStamp(), ruDestroyTimeStamp };
};

namespace mdsim {

// What loading a file runs in place of reading it; it may raise.
using LoadBody = std::function<void()>;

// What a dispatcher does with the file of a path that has no load body of its own: reading it
// when its module loads, and running the file's own function after a call loaded it. Either
// may be empty (nothing is read, a call assigns no output).
struct FileDefaults {
    std::function<void(Mlm_DOVRIK_fn& module)> load;
    std::function<void(Mfh_DOVRIK_fn& function, int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)>
        call;
};
void setFileDefaults(Mdispatcher& dispatcher, FileDefaults defaults);

// Registers what loading the file of a path runs, replacing what was registered. With a first
// operation, each load leaves it pending and the module's first_operation runs it.
void setLoadBody(Mdispatcher& dispatcher, const char* path, LoadBody body, LoadBody firstOperation = {});
// Registers what a call of the file's own function runs once the file is loaded, replacing what
// was registered; the path's load body stays.
void setCallBody(Mdispatcher& dispatcher, const char* path, FunctionBody body);

} // namespace mdsim

// A dispatcher's modules of files, one per path, and the load bodies registered for the paths.
class MfileModules {
public:
    struct Bodies {
        mdsim::LoadBody load;
        mdsim::LoadBody firstOperation;
        mdsim::FunctionBody call;
    };

    // The function of the file of a path, made with its module on the path's first use.
    Mfh_DOVRIK_fn* functionFor(Mdispatcher* dispatcher, const char* path);
    void setBodies(const char* path, Bodies bodies);
    // What is registered for the path; empty bodies when nothing is.
    Bodies bodiesFor(const std::string& path) const;
    bool hasBodies(const std::string& path) const { return bodies_.count(path) != 0; }
    void setDefaults(mdsim::FileDefaults defaults) { defaults_ = std::move(defaults); }
    const mdsim::FileDefaults& defaults() const { return defaults_; }

private:
    std::unordered_map<std::string, std::unique_ptr<Mlm_DOVRIK_fn>> modules_;
    std::unordered_map<std::string, Bodies> bodies_;
    mdsim::FileDefaults defaults_;
};
