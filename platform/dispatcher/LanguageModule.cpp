/*
 * Loads the modules behind function files and finds the functions that their code can call.
 * Mdispatcher hands a path to MfileModules, which keeps one FileModule per path; a call through
 * its FileFunction loads the module on demand and then runs the registered body or the default.
 * try_load takes the state from not loaded through loading to loaded, and unload takes it back
 * when both use counts are zero. Lookup by name index tries the module's own functions, then the
 * private folder, then the dispatcher.
 */
#include "dispatcher/LanguageModule.h"

#include "dispatcher/LookupCounts.h"
#include "dispatcher/Mdispatcher.h"
#include "dispatcher/MpathContext.h"
#include "rulo/ruPathName.h"
#include "rulo/ruTimeStamp.h"
#include "ut/utInterruptMode.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

class FileModule;

// The function of a file: it is named after the file, and a call loads the file. Beyond its
// load body the stand-in runs only the dispatcher's default call, for a file without one.
class FileFunction final : public Mfh_DOVRIK_fn {
public:
    // The function's name is the file's stem, so /w/area.m gives area. The module is still being
    // built when its type is asked for here, but its base part is complete.
    FileFunction(Mlm_DOVRIK_fn* module, const std::string& path)
        : Mfh_DOVRIK_fn(module,
            MfunctionFacts {
                std::filesystem::path(path).stem().string(), module->get_FunctionType(), {}, true, path })
    {
    }

protected:
    void dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) override;
};

// Loading runs what the tests registered for the path, looked up at each load.
class FileModule final : public Mlm_file {
public:
    FileModule(Mdispatcher* dispatcher, const std::string& path, const MfileModules& owner)
        : Mlm_file(dispatcher, path.c_str())
        , owner_(owner)
        , function_(std::make_unique<FileFunction>(this, path))
    {
    }

    // Looked up when it runs and not at the load, so an operation registered in between is the one
    // that runs.
    void first_operation() override
    {
        // A copy, so the operation may register another one for its path.
        const mdsim::LoadBody operation = owner_.bodiesFor(get_file_path()).firstOperation;
        if (operation)
            operation();
    }

    void call(Mfh_DOVRIK_fn& function, int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
    {
        // Loading comes first, so bodies that the load registers for this path already serve this
        // call. An error in the load leaves the call unmade.
        try_load();
        if (!owner_.hasBodies(get_file_path())) {
            if (owner_.defaults().call)
                owner_.defaults().call(function, nlhs, plhs, nrhs, prhs);
            return;
        }
        // A copy, so the body may register another one for its path.
        const mdsim::FunctionBody body = owner_.bodiesFor(get_file_path()).call;
        // A path that has bodies but no call body does nothing; the default call is not tried.
        if (body)
            body(nlhs, plhs, nrhs, prhs);
    }

protected:
    // The answer says whether a first operation is waiting, and try_load stores it in
    // pendingInitialization_. A load by the defaults answers no.
    bool load_mf() override
    {
        if (!owner_.hasBodies(get_file_path())) {
            if (owner_.defaults().load)
                owner_.defaults().load(*this);
            return false;
        }
        // A copy, so the load body may register other bodies while it runs; the answer still
        // follows the set read here.
        const MfileModules::Bodies bodies = owner_.bodiesFor(get_file_path());
        if (bodies.load)
            bodies.load();
        return static_cast<bool>(bodies.firstOperation);
    }

private:
    // The collection that holds this module, passed in by functionFor. Bodies are read through it
    // at each use, so new registrations reach a module that already exists.
    const MfileModules& owner_;
    std::unique_ptr<FileFunction> function_;
};

void FileFunction::dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs)
{
    // Only FileModule creates a FileFunction, and it passes itself as the module, so the cast
    // holds.
    static_cast<FileModule*>(get_lm())->call(*this, nlhs, plhs, nrhs, prhs);
}

// Keeps a module in the loading state for the life of the load; an error leaves it unloaded.
class LoadingMark {
public:
    explicit LoadingMark(int& state)
        : state_(state)
    {
        state_ = kModuleLoading;
    }
    ~LoadingMark()
    {
        // A finished load has already set kModuleLoaded, which stays; only a load cut short by an
        // error is put back.
        if (state_ == kModuleLoading)
            state_ = kModuleNotLoaded;
    }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;

private:
    int& state_;
};

} // namespace

Mlm_DOVRIK_fn::Mlm_DOVRIK_fn(Mdispatcher* dispatcher, const char* path)
    : dispatcher_(dispatcher)
    , path_(path ? path : "")
{
}

Mlm_DOVRIK_fn::~Mlm_DOVRIK_fn()
{
    // The loop relies on unregister to take the client out of clients_; without that it would not
    // end.
    while (!clients_.empty())
        clients_.back()->unregister();
}

int Mlm_DOVRIK_fn::get_FunctionType() const
{
    return kFileFunctionType;
}

void Mlm_DOVRIK_fn::try_load()
{
    // A load body that reaches its own module again must not load it a second time.
    if (state_ != kModuleNotLoaded)
        return;
    // Runs before the state changes, so an error here leaves the module not loaded.
    before_load();
    utInterruptMode held(0);
    LoadingMark mark(state_);
    try {
        pendingInitialization_ = load_mf();
    } catch (...) {
        // Local functions added before the error must go, or the next attempt would add them a
        // second time. The mark resets the state as the error leaves.
        locals_.clear();
        throw;
    }
    state_ = kModuleLoaded;
}

void Mlm_DOVRIK_fn::unload()
{
    // A copy: a listener may leave the set, or let another one go, while it hears the notice.
    const std::vector<Mlm_LoadModuleClient<Mlm_DOVRIK_fn>*> clients = clients_;
    // Each client is looked up in the live list before the call, since one that has left may no
    // longer exist.
    for (Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client : clients)
        if (has_client(client))
            client->lmUnloaded();
    // Tested after the notices, so a count that a client gives up while hearing one no longer
    // holds the module. A module that is loading or in use keeps its functions, although its
    // clients were told.
    if (state_ == kModuleLoaded && refCount_ == 0 && useCount_ == 0) {
        state_ = kModuleNotLoaded;
        pendingInitialization_ = false;
        locals_.clear();
    }
}

// Takes ownership and returns a plain pointer, good until the module drops its local functions on
// unload or after a failed load. A null function, or one made for another module, raises
// invalid_argument.
Mfh_DOVRIK_fn* Mlm_DOVRIK_fn::add_local_function(std::unique_ptr<Mfh_DOVRIK_fn> function)
{
    if (!function || function->get_lm() != this)
        throw std::invalid_argument("a local function must belong to its module");
    // Without a dispatcher the index is 0, which find_local_function does not match, so such a
    // function is reached by the returned pointer and not by index.
    const int index = dispatcher_ ? dispatcher_->set_hfuncname_to_funcidx(function->get_complete_name()) : 0;
    locals_.emplace_back(index, std::move(function));
    return locals_.back().second.get();
}

Mfh_DOVRIK_fn* Mlm_DOVRIK_fn::find_local_function(int index) const
{
    // If two local functions share an index, the one added first is found.
    for (const auto& [localIndex, function] : locals_)
        if (localIndex == index && index != 0)
            return function.get();
    return nullptr;
}

void Mlm_DOVRIK_fn::release_client(Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client)
{
    // A client that is not registered here is left alone and gets no lmReleased.
    if (!client || !has_client(client))
        return;
    client->unregister();
    client->lmReleased();
}

void Mlm_DOVRIK_fn::remove_function(Mfh_DOVRIK_fn* function)
{
    functions_.erase(std::remove(functions_.begin(), functions_.end(), function), functions_.end());
}

void Mlm_DOVRIK_fn::add_client(Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client)
{
    // A client is listed once however often it is added, so unload tells it once.
    if (client && !has_client(client))
        clients_.push_back(client);
}

void Mlm_DOVRIK_fn::remove_client(Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
}

bool Mlm_DOVRIK_fn::has_client(const Mlm_LoadModuleClient<Mlm_DOVRIK_fn>* client) const
{
    return std::find(clients_.begin(), clients_.end(), client) != clients_.end();
}

ruDir Mlm_file::get_dir() const
{
    const char* path = get_file_path();
    if (!path || !get_dispatcher())
        return nullptr;
    return get_dispatcher()->get_pathctxExported()->get_dir(ruSeparatePathName(path, 0), path);
}

void Mlm_file::before_load()
{
    // Taken before the read, so that a change made while the file is read counts as one.
    ruGetTimeStampFromDir(get_dir(), ruSeparatePathName(get_file_path(), 0), timeStamp_.get());
}

namespace {

// Counts each call of lookup_local_function in the process, including those that find nothing.
std::uint64_t localLookups = 0;

} // namespace

std::uint64_t mdsim::localFunctionLookups()
{
    return localLookups;
}

namespace {

// A file's code sees the function files of the "private" folder beside it.
Mfh_DOVRIK_fn* privateFunctionOf(Mdispatcher& dispatcher, const char* filePath, int index)
{
    const char* name = dispatcher.get_hfuncname(index);
    // A name with a separator would reach another folder.
    if (!filePath || !name || !*name || std::strchr(name, '/'))
        return nullptr;
    // For the file /w/area.m and the name edge this tries /w/private/edge with each extension in
    // turn, and the first that is a regular file wins.
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path() / "private";
    for (const char* const* ext = dispatcher.get_extensions(); *ext; ++ext) {
        const std::filesystem::path file = folder / (std::string(name) + *ext);
        std::error_code error;
        // With an error_code, a missing or unreadable folder counts as no file instead of raising.
        if (std::filesystem::is_regular_file(file, error))
            return dispatcher.create_fh_DOVRIK_fn(file.c_str(), nullptr);
    }
    return nullptr;
}

} // namespace

Mfh_DOVRIK_fn* Mfh_DOVRIK_fn::lookup_local_function(int index)
{
    ++localLookups;
    Mlm_DOVRIK_fn* module = get_lm();
    if (!module)
        return nullptr;
    // Local functions are there only once the load has added them. Asked during the load, try_load
    // returns at once and only those added so far are found.
    module->try_load();
    if (Mfh_DOVRIK_fn* local = module->find_local_function(index))
        return local;
    Mdispatcher* dispatcher = module->get_dispatcher();
    // Without the search option a module sees its own functions and nothing beyond them.
    if (!module->get_search_option() || !dispatcher)
        return nullptr;
    if (Mfh_DOVRIK_fn* privateFunction = privateFunctionOf(*dispatcher, module->get_file_path(), index))
        return privateFunction;
    return dispatcher->lookup(this, index, 0, nullptr, nullptr);
}

Mfh_DOVRIK_fn* MfileModules::functionFor(Mdispatcher* dispatcher, const char* path)
{
    // A second request for a path gets the same module, with its load state and local functions.
    // The path is used as given, without resolving it, and must not be null; create_fh_DOVRIK_fn
    // turns null and empty ones away.
    auto found = modules_.find(path);
    if (found == modules_.end())
        found = modules_.emplace(path, std::make_unique<FileModule>(dispatcher, path, *this)).first;
    return found->second->get_first_function();
}

void MfileModules::setBodies(const char* path, Bodies bodies)
{
    bodies_[path] = std::move(bodies);
}

// Returns a copy, which stays whole when a running body replaces the entry of its own path. An
// unknown path gives empty bodies.
MfileModules::Bodies MfileModules::bodiesFor(const std::string& path) const
{
    const auto found = bodies_.find(path);
    return found == bodies_.end() ? Bodies {} : found->second;
}

Mfh_DOVRIK_fn* Mdispatcher::create_fh_DOVRIK_fn(const char* path, const void*)
{
    if (!path || !*path)
        return nullptr;
    return fileModules_->functionFor(this, path);
}

namespace mdsim {

void setFileDefaults(Mdispatcher& dispatcher, FileDefaults defaults)
{
    dispatcher.fileModules_->setDefaults(std::move(defaults));
}

void setLoadBody(Mdispatcher& dispatcher, const char* path, LoadBody body, LoadBody firstOperation)
{
    if (!path || !*path)
        return;
    MfileModules& modules = *dispatcher.fileModules_;
    // Read, changed and written back, so a call body set earlier for the path survives and
    // setLoadBody and setCallBody may come in either order.
    MfileModules::Bodies bodies = modules.bodiesFor(path);
    bodies.load = std::move(body);
    bodies.firstOperation = std::move(firstOperation);
    modules.setBodies(path, std::move(bodies));
}

void setCallBody(Mdispatcher& dispatcher, const char* path, FunctionBody body)
{
    if (!path || !*path)
        return;
    MfileModules& modules = *dispatcher.fileModules_;
    MfileModules::Bodies bodies = modules.bodiesFor(path);
    bodies.call = std::move(body);
    modules.setBodies(path, std::move(bodies));
}

} // namespace mdsim
