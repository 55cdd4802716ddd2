#include "classfiles/MClassLookupEnv.h"

#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <tesk/omObjectArray.h>

#include <filesystem>

#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "dispatcher/Mfunction_handle.h"
#include "foundation/COSContextI.h"
#include "foundation/COSJITCallbackHandler.h"
#include "rulo/ruTimeStamp.h"

namespace tesk {

MClassLookupEnv::MClassLookupEnv(MDefinedClassInfo* description, const char* path)
    : timeStamp(ruCreateTimeStamp())
    , definingGeneration(getDispatcherPathGeneration())
    , owner(description)
    , lookupGeneration(definingGeneration)
{
    if (Mdispatcher::pDMain)
        classDefFcn = Mdispatcher::pDMain->create_fh_DOVRIK_fn(path, nullptr);
    if (classDefFcn)
        definingLoadModule = loadModule = classDefFcn->get_lm();
}

MClassLookupEnv::~MClassLookupEnv()
{
    ruDestroyTimeStamp(timeStamp);
}

COSString MClassLookupEnv::className() const
{
    if (!owner)
        return COSString();
    // Until the class object is built the record's own name is the class's: without it a
    // class being defined could never find its file.
    if (const COSClass* cls = owner->getClassObject())
        return COSString(cls->getName());
    return COSString(owner->getName());
}

void MClassLookupEnv::markClassDefFcn(Mfh_DOVRIK_fn* function, const char* name)
{
    if (!function)
        return;
    if (Mobject_system* objectSystem = mdGetObjectSystem())
        function->set_typeidx(objectSystem->setTypeIdx(name));
    function->set_classdef_mark();
}

Mfh_DOVRIK_fn* MClassLookupEnv::getClassDefFcn()
{
    const std::uint32_t generation = getDispatcherPathGeneration();
    if (generation == lookupGeneration && classDefFcn)
        return classDefFcn;
    detachClassDefFcn();
    const COSString name = className();
    if (Mfh_DOVRIK_fn* found = omLookupClassFunction(name.getText())) {
        classDefFcn = found;
        if (found->get_lm() != loadModule) {
            unloadLM();
            loadModule = found->get_lm();
        }
        markClassDefFcn(found, name.getText());
        if (owner)
            owner->register_with(loadModule);
        dir = nullptr;
    }
    lookupGeneration = generation;
    return classDefFcn;
}

void MClassLookupEnv::detachClassDefFcn()
{
    if (!classDefFcn)
        return;
    classDefFcn = nullptr;
    checkPending = true;
    dir = nullptr;
    if (owner)
        owner->unregister();
}

void MClassLookupEnv::resetClassDefFcn()
{
    detachClassDefFcn();
    ++resetCount;
    COSJITCallbackHandler::notifyClassesChanged();
}

bool MClassLookupEnv::isLMLocked() const
{
    return loadModule
        && (loadModule->get_ref_count() > 0 || loadModule->get_use_count() > 0
            || loadModule->get_state() == kModuleLoading);
}

void MClassLookupEnv::unloadLM()
{
    Mlm_DOVRIK_fn* module = loadModule;
    if (!module)
        return;
    loadModule = nullptr;
    if (module->get_state() != kModuleLoaded)
        return;
    if (owner)
        module->release_client(owner);
    if (module->get_ref_count() == 0 && module->get_use_count() == 0)
        module->unload();
}

ruDir MClassLookupEnv::currentDir() const
{
    if (ruIsDirHandleValid(dir) && ruGetDirType(dir) != kRuNoDir)
        return dir;
    const auto* file = dynamic_cast<const Mlm_file*>(loadModule);
    return file ? file->get_dir() : ruDir();
}

std::string MClassLookupEnv::folderPathOf(const Mlm_DOVRIK_fn* module)
{
    const char* file = module ? module->get_file_path() : nullptr;
    return file ? std::filesystem::path(file).parent_path().string() : std::string();
}

void MClassLookupEnv::cleanup()
{
    // Only a built class is recorded under its folder.
    const COSClass* cls = owner ? owner->getClassObject() : nullptr;
    const std::string folder = folderPathOf(loadModule);
    if (cls && !folder.empty())
        COSContextI::igetThreadContext()->removeClassInDir(
            COSString(folder.c_str()), COSNameID(cls->getName()));
    detachClassDefFcn();
    unloadLM();
    ruDestroyTimeStamp(timeStamp);
    timeStamp = nullptr;
}

} // namespace tesk
