// Functions the dispatcher resolves names to.
#pragma once

#include <string>
#include <vector>

struct vqArray_tag;
class Mlm_DOVRIK_fn;

// A callable function: nlhs outputs (at least one slot, all null on entry) and nrhs inputs.
class Mfunction_handle {
public:
    virtual ~Mfunction_handle() = default;
    virtual void dispatch_fh(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) = 0;
    // The function a call with these inputs reaches through this one; a plain function is its
    // own target, a binding answers what it is bound to for them (null for nothing).
    virtual Mfunction_handle* lookup(int /*nin*/, vqArray_tag** /*args*/) { return this; }
};

// The kind codes of functions: what callers of the execution stack tell frames apart by.
enum MfunctionType : int {
    kBuiltinFunctionType = 1,
    // A function of a file written in the environment's language.
    kFileFunctionType = 2,
    // A method of a class, run for its dispatch types.
    kClassMethodFunctionType = 4,
    // An adaptor through which the dispatcher calls into another object system.
    kAdaptorFunctionType = 5,
};

// What a function is, as the execution stack reports it.
struct MfunctionFacts {
    std::string name;
    int type = kFileFunctionType;
    // Type indices of the classes a method was chosen for, first the one that chose it.
    std::vector<int> dispatchTypes;
    // Code of the environment's language (or an adaptor running it), as opposed to a built-in.
    bool userFunction = true;
    // The file that defines it; empty for none.
    std::string filePath;
};

// A function of the environment: written in its language or built in. A call runs in a frame
// of its own on the execution stack, pushed whether or not a dispatcher is installed.
class Mfh_DOVRIK_fn : public Mfunction_handle {
public:
    // Enters the function into its module's list of functions (none for a null module).
    Mfh_DOVRIK_fn(Mlm_DOVRIK_fn* module, MfunctionFacts facts);
    ~Mfh_DOVRIK_fn() override;
    Mfh_DOVRIK_fn(const Mfh_DOVRIK_fn&) = delete;
    Mfh_DOVRIK_fn& operator=(const Mfh_DOVRIK_fn&) = delete;

    void dispatch_fh(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) final;

    int get_FunctionType() const { return facts_.type; }
    const char* get_complete_name() const { return facts_.name.c_str(); }
    const std::vector<int>& get_dispatch_types() const { return facts_.dispatchTypes; }
    bool is_user_function() const { return facts_.userFunction; }
    // Null for a function without a file.
    const char* get_file_path() const { return facts_.filePath.empty() ? nullptr : facts_.filePath.c_str(); }
    // The module the function belongs to; null for one outside every module.
    Mlm_DOVRIK_fn* get_lm() const { return module_; }
    // The names the function's code imports, in order of import: each a dotted class name, or a
    // package followed by ".*". Names come interned in the function-name table.
    const std::vector<const char*>& get_imports() const { return imports_; }
    void add_import(const char* internedName) { imports_.push_back(internedName); }
    // The object system's type index of the class the function defines; 0 for none.
    void set_typeidx(int index) { typeIndex_ = index; }
    int get_typeidx() const { return typeIndex_; }
    // The one-byte mark a class-definition function gets with its type index.
    void set_classdef_mark() { classdefMark_ = 1; }
    bool has_classdef_mark() const { return classdefMark_ != 0; }
    // The function whose code encloses this one (a nested function's host); null for none.
    void set_parent(Mfh_DOVRIK_fn* parent) { parent_ = parent; }
    Mfh_DOVRIK_fn* get_parent() const { return parent_; }
    // What a call of the index from this function's file reaches: the file's local function of
    // that index (the file is read first when its module is not loaded), else, while the
    // module's search option is on, a function file of the name in the "private" folder beside
    // the file, else what the dispatcher resolves for the index with no inputs.
    // Null for none, and for a function outside every module.
    Mfh_DOVRIK_fn* lookup_local_function(int index);
    // The closure of an expression evaluated in this function's scope: the functions it uses
    // are added to the lists. The stand-in adds none and keeps the text it was last given.
    void compute_closure(
        const char* text, std::vector<int>& functionIndices, std::vector<const char*>* names);
    const std::string& last_closure_text() const { return lastClosureText_; }

protected:
    // The function's own work, inside its frame.
    virtual void dispatch_mf(int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) = 0;

private:
    Mlm_DOVRIK_fn* module_;
    MfunctionFacts facts_;
    std::vector<const char*> imports_;
    int typeIndex_ = 0;
    unsigned char classdefMark_ = 0;
    Mfh_DOVRIK_fn* parent_ = nullptr;
    std::string lastClosureText_;
};
