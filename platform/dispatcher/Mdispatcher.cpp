#include "dispatcher/Mdispatcher.h"

#include "ut/utLasting.h"
#include "vq/vqArray.h"
#include "vq/vqError.h"

#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>

Mdispatcher* Mdispatcher::pDMain = nullptr;
bool Mdispatcher::md_counter = false;

namespace {

// Forgets the installed object system when it is destroyed, so no dangling one is handed out.
class ObjectSystemSlot final : public Brennick::DeletionListener {
public:
    Mobject_system* get() const { return current_; }
    void set(Mobject_system* objectSystem)
    {
        if (current_)
            current_->removeDeletionListener(this);
        current_ = objectSystem;
        if (current_)
            current_->addDeletionListener(this);
    }
    void notifyDeleted(Brennick::DeletionNotifier* notifier) override
    {
        if (notifier == current_)
            current_ = nullptr;
    }

private:
    Mobject_system* current_ = nullptr;
};

ObjectSystemSlot& objectSystemSlot()
{
    return ut::lasting<ObjectSystemSlot>();
}

std::function<void(const char*)>& loadHook()
{
    return ut::lasting<std::function<void(const char*)>>();
}

} // namespace

struct MdispatcherState {
    utNameHash functionNames;
    // Interned names by function index less one, and the index of each interned name.
    std::vector<const char*> names;
    std::unordered_map<const char*, int> indices;
    std::unordered_map<int, std::unique_ptr<Mfh_DOVRIK_fn>> builtins;
    // Methods by function index and class name.
    std::map<std::pair<int, std::string>, std::unique_ptr<Mfh_DOVRIK_fn>> methods;
    std::unordered_map<int, std::unique_ptr<Mfunction_handle>> bindings;
    std::vector<int> cleared;
    std::vector<std::string> volatileTuples;

    static MdispatcherState& of(Mdispatcher& d) { return *d.state_; }
    static const MdispatcherState& of(const Mdispatcher& d) { return *d.state_; }

    // A method of the class of the first input that has one, else the built-in, else null.
    Mfh_DOVRIK_fn* resolve(int index, int nin, vqArray_tag** args) const
    {
        for (int i = 0; i < nin && !methods.empty(); ++i) {
            if (!args[i])
                continue;
            const auto method = methods.find({ index, vqGetClassName(args[i]) });
            if (method != methods.end())
                return method->second.get();
        }
        const auto builtin = builtins.find(index);
        return builtin == builtins.end() ? nullptr : builtin->second.get();
    }
};

namespace {

// What calls of one function index reach; a call with nothing to reach is an undefined function.
class FunctionBinding final : public Mfunction_handle {
public:
    FunctionBinding(const MdispatcherState& state, int index)
        : state_(state)
        , index_(index)
    {
    }

    void dispatch_fh(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) override
    {
        Mfunction_handle* target = lookup(nrhs, prhs);
        if (!target)
            vqErrMsgIdAndTxt(
                vq::kErrUndefinedFunction, "%s", "Undefined function: there is no function to call.");
        target->dispatch_fh(nlhs, plhs, nrhs, prhs);
    }
    Mfunction_handle* lookup(int nin, vqArray_tag** args) override
    {
        return state_.resolve(index_, nin, args);
    }

private:
    const MdispatcherState& state_;
    int index_;
};

} // namespace

Mdispatcher::Mdispatcher()
    : state_(std::make_unique<MdispatcherState>())
    , fileModules_(std::make_unique<MfileModules>())
{
}

Mdispatcher::~Mdispatcher()
{
    if (pDMain == this)
        pDMain = nullptr;
}

utNameHash* Mdispatcher::get_namehash(NameHashes hash)
{
    return hash == kFunctionNameHash ? &state_->functionNames : nullptr;
}

int Mdispatcher::set_hfuncname_to_funcidx(const char* name)
{
    if (!name || !*name)
        sname_error(kFunctionNameHash, name);
    const char* interned = state_->functionNames.add(name);
    const auto found = state_->indices.find(interned);
    if (found != state_->indices.end())
        return found->second;
    state_->names.push_back(interned);
    const int index = static_cast<int>(state_->names.size());
    state_->indices.emplace(interned, index);
    return index;
}

const char* Mdispatcher::get_hfuncname(int index) const
{
    if (index < 1 || static_cast<std::size_t>(index) > state_->names.size())
        return nullptr;
    return state_->names[static_cast<std::size_t>(index) - 1];
}

int Mdispatcher::remap_import_funcidx(int index, const std::vector<const char*>& imports)
{
    const char* name = get_hfuncname(index);
    if (!name)
        return index;
    const std::size_t length = std::strlen(name);
    for (const char* import : imports) {
        const std::size_t size = import ? std::strlen(import) : 0;
        if (size > length && import[size - length - 1] == '.'
            && std::strcmp(import + size - length, name) == 0)
            return set_hfuncname_to_funcidx(import);
    }
    return index;
}

void Mdispatcher::sname_error(NameHashes, const char* name)
{
    if (!name || !*name)
        vqErrMsgIdAndTxt(kMdErrInvalidName, "%s", "A function name must not be empty.");
    vqErrMsgIdAndTxt(kMdErrInvalidName, "'%s' is not a valid function name.", name);
}

void Mdispatcher::clear_FuncidxTuple(int index)
{
    state_->cleared.push_back(index);
}

void Mdispatcher::set_FuncidxTuple_volatile(const char* name)
{
    state_->volatileTuples.emplace_back(name ? name : "");
}

Mfunction_handle* Mdispatcher::lookup_builtin(int index, int, vqArray_tag**)
{
    const auto found = state_->builtins.find(index);
    return found == state_->builtins.end() ? nullptr : found->second.get();
}

Mfunction_handle* Mdispatcher::get_binding(Mfh_DOVRIK_fn*, int index)
{
    if (!get_hfuncname(index))
        return nullptr;
    std::unique_ptr<Mfunction_handle>& binding = state_->bindings[index];
    if (!binding)
        binding = std::make_unique<FunctionBinding>(*state_, index);
    return binding.get();
}

bool Mdispatcher::GetBestCaseMatch(Mfh_DOVRIK_fn*, int) const
{
    return false;
}

Mfh_DOVRIK_fn* Mdispatcher::lookup(Mfh_DOVRIK_fn*, int index, int nin, vqArray_tag** args, const void*)
{
    return state_->resolve(index, nin, args);
}

void mdLoadModuleForPackageOrClass(const char* dottedName)
{
    if (Mdispatcher::pDMain && loadHook())
        loadHook()(dottedName ? dottedName : "");
}

Mobject_system* mdGetObjectSystem()
{
    return objectSystemSlot().get();
}

namespace mdsim {

DispatcherScope::DispatcherScope()
    : dispatcher_(std::make_unique<Mdispatcher>())
    , previous_(Mdispatcher::pDMain)
{
    Mdispatcher::pDMain = dispatcher_.get();
}

DispatcherScope::~DispatcherScope()
{
    dispatcher_.reset();
    Mdispatcher::pDMain = previous_;
}

void setLoadModuleHook(std::function<void(const char*)> hook)
{
    loadHook() = std::move(hook);
}

void setObjectSystem(Mobject_system* objectSystem)
{
    objectSystemSlot().set(objectSystem);
}

void registerBuiltin(Mdispatcher& dispatcher, const char* name, BuiltinBody body)
{
    const int index = dispatcher.set_hfuncname_to_funcidx(name);
    MdispatcherState::of(dispatcher).builtins[index] = std::make_unique<LanguageFunction>(
        MfunctionFacts { name, kBuiltinFunctionType, {}, false, {} }, std::move(body));
}

void registerMethod(Mdispatcher& dispatcher, const char* className, const char* name, BuiltinBody body)
{
    const int index = dispatcher.set_hfuncname_to_funcidx(name);
    MdispatcherState::of(dispatcher).methods[{ index, className }] = std::make_unique<LanguageFunction>(
        MfunctionFacts { name, kClassMethodFunctionType, {}, true, {} }, std::move(body));
}

const std::vector<int>& clearedFuncidxTuples(const Mdispatcher& dispatcher)
{
    return MdispatcherState::of(dispatcher).cleared;
}

const std::vector<std::string>& volatileFuncidxTuples(const Mdispatcher& dispatcher)
{
    return MdispatcherState::of(dispatcher).volatileTuples;
}

} // namespace mdsim
