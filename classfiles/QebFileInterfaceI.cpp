#include "classfiles/QebFileInterfaceI.h"

#include <dispatcher/Mdispatcher.h>
#include <dispatcher/mdSearchFile.h>
#include <qeb/qeb.h>

#include "classes/loadModule.h"
#include "classfiles/LockChanger.h"

namespace tesk {

namespace {

Mlm_DOVRIK_fn* findLoadModule(const char* name)
{
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    if (!name || !dispatcher)
        return nullptr;
    ruDir folder;
    std::string fullPath;
    if (mdSearchFile(name, dispatcher->get_extensions(), dispatcher->get_path(), &folder, &fullPath) <= 0)
        return nullptr;
    Mfh_DOVRIK_fn* function = dispatcher->create_fh_DOVRIK_fn(fullPath.c_str(), nullptr);
    return function ? function->get_lm() : nullptr;
}

} // namespace

QebFileInterface* QebFileInterface::create(const char* name)
{
    return new QebFileInterfaceI(name);
}

QebFileInterfaceI::QebFileInterfaceI(const char* name)
    : fileName(name ? name : "")
    , loadModule(findLoadModule(name))
{
}

void QebFileInterfaceI::incrUseCount()
{
    if (++useCount != 1)
        return;
    try {
        changeLock();
    } catch (...) {
        // The use that raised was never made, so the next one must lock again.
        useCount = 0;
        throw;
    }
}

void QebFileInterfaceI::decrUseCount()
{
    // Lowering past 0 would wrap round and lock at the wrong moment later.
    if (useCount == 0)
        return;
    if (--useCount == 0)
        changeLock();
}

void QebFileInterfaceI::qebLockOrUnlock()
{
    if (!lockChanging)
        return;
    if (useCount == 0)
        qebUnlock();
    else
        qebLock();
}

void QebFileInterfaceI::changeLock()
{
    const LockChanger change(lockChanging);
    if (!loadModule)
        return;
    if (loadModule->get_state() != kModuleLoaded)
        tesk::loadModule(loadModule);
    if (Mfh_DOVRIK_fn* entry = loadModule->get_first_function()) {
        vqArray_tag* outputs[1] = { nullptr };
        entry->dispatch_fh(0, outputs, 0, nullptr);
    }
}

} // namespace tesk
