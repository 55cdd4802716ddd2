#include "classfiles/getMethodFromNameAndContext.h"

#include <cstring>

#include <dispatcher/Mdispatcher.h>
#include <dispatcher/MpathContext.h>
#include <dispatcher/mdGetFcn.h>
#include <rulo/ruPathName.h>

#include "classes/omClassFileServices.h"
#include "classfiles/ClassFolderFiles.h"
#include "classfiles/MDefinedClassInfo.h"
#include "foundation/findCalledFunction.h"

namespace tesk {

namespace {

constexpr const char kPrivatePrefix[] = "private/";

/// Keeps a lookup to the class file's own local functions, whatever leaves it.
class SearchOptionOff {
public:
    explicit SearchOptionOff(Mlm_DOVRIK_fn* module)
        : module_(module)
        , previous_(module && module->get_search_option())
    {
        if (module_)
            module_->set_search_option(false);
    }
    ~SearchOptionOff()
    {
        if (module_)
            module_->set_search_option(previous_);
    }
    SearchOptionOff(const SearchOptionOff&) = delete;
    SearchOptionOff& operator=(const SearchOptionOff&) = delete;

private:
    Mlm_DOVRIK_fn* module_;
    bool previous_;
};

} // namespace

Mfh_DOVRIK_fn* MClassLookupEnv::getMethodFromNameAndContext(const char* name, bool external)
{
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    if (!name || !dispatcher)
        return nullptr;
    Mfh_DOVRIK_fn* const classFunction = getClassDefFcn();
    if (!classFunction)
        return nullptr;
    if (!external) {
        const int index = internFunctionIndex(*dispatcher, name);
        const SearchOptionOff localOnly(loadModule);
        return classFunction->lookup_local_function(index);
    }
    if (std::strncmp(name, kPrivatePrefix, sizeof kPrivatePrefix - 1) == 0) {
        // The class file's own scope is where its folder's private functions are found.
        return classFunction->lookup_local_function(
            internFunctionIndex(*dispatcher, name + sizeof kPrivatePrefix - 1));
    }
    const char* const lastDot = std::strrchr(name, '.');
    return mdGetFcn(lastDot ? lastDot + 1 : name, dispatcher->get_extensions(), classFileFolder(loadModule));
}

Mfh_DOVRIK_fn* getMethodFromNameAndContext(COSClassI* classObject, const char* name, bool external)
{
    MDefinedClassInfo* const info = omGetMDefinedClassInfo(classObject);
    return info ? info->getLookupEnv().getMethodFromNameAndContext(name, external) : nullptr;
}

} // namespace tesk
