// Listeners that a load module tells when it is unloaded or lets go of them.
#pragma once

// A listener in the client set of at most one module at a time. The module type offers
// add_client and remove_client.
template <class Module>
class Mlm_LoadModuleClient {
public:
    Mlm_LoadModuleClient() = default;
    virtual ~Mlm_LoadModuleClient() { unregister(); }
    Mlm_LoadModuleClient(const Mlm_LoadModuleClient&) = delete;
    Mlm_LoadModuleClient& operator=(const Mlm_LoadModuleClient&) = delete;

    // The module's file was unloaded.
    virtual void lmUnloaded() { }
    // The module let go of the client.
    virtual void lmReleased() { }

    // Leaves the set it is in and joins the module's; null joins none.
    void register_with(Module* module)
    {
        if (module == module_)
            return;
        unregister();
        if (module) {
            module->add_client(this);
            module_ = module;
        }
    }
    void unregister()
    {
        if (!module_)
            return;
        Module* module = module_;
        module_ = nullptr;
        module->remove_client(this);
    }
    Module* get_registered_module() const { return module_; }

private:
    Module* module_ = nullptr;
};
