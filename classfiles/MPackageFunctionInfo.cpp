#include "classfiles/MPackageFunctionInfo.h"

#include <string>

#include <dispatcher/LanguageModule.h>
#include <dispatcher/Mdispatcher.h>
#include <tesk/omObjectArray.h>

#include "foundation/MPackageInfo.h"
#include "foundation/findCalledFunction.h"

namespace tesk {

namespace {

/// The package's full name; the definition's own before a package holds it.
COSNameID packageIDOf(MPackageInfo& definition)
{
    const COSPackage* const package = definition.getPackage();
    return package ? package->getPackageID() : COSNameID(definition.getName());
}

} // namespace

MPackageFunctionInfo::MPackageFunctionInfo(const char* name, Mlm_DOVRIK_fn* module, MPackageInfo* definition,
    std::uint64_t folderChangeCount, const ruDir& folder)
    : MScopedMethodInfo(COSString(name), name, module, kPackageFunctionKind)
    , definition_(definition)
    , packageID_(packageIDOf(*definition))
    , folderChangeCount_(folderChangeCount)
    , folder_(folder)
{
    // Whatever the file declares, a package function is called with what it is given.
    setVariableAnySignature();
}

MPackageFunctionInfo::~MPackageFunctionInfo()
{
    try {
        clearDispatcherCache();
    } catch (...) {
        // Out of memory while going away: the entry is left for the next lookup to replace.
    }
    folder_ = nullptr;
}

void MPackageFunctionInfo::init()
{
    const bool moved = takePathGeneration();
    if (!moved && loadModule_ && folderChangeCount_ == definition_->getFolderChangeCount()) {
        function_ = loadModule_->get_first_function();
        return;
    }
    // A function no folder has any more has no folder either.
    folder_ = nullptr;
    Mlm_DOVRIK_fn* const module = definition_->getValidLoadModule(functionName_.getText(), &folder_);
    folderChangeCount_ = definition_->getFolderChangeCount();
    if (module != loadModule_)
        listenTo(module);
    function_ = loadModule_ ? loadModule_->get_first_function() : nullptr;
}

const char* MPackageFunctionInfo::getUndefinedOwnerName() const
{
    const char* const text = packageID_.getText();
    return text ? text : "";
}

void MPackageFunctionInfo::clearDispatcherCache()
{
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    Mobject_system* const objectSystem = mdGetObjectSystem();
    if (!dispatcher || !objectSystem)
        return;
    const char* const packageText = packageID_.getText();
    const std::string package = packageText ? packageText : "";
    const std::string name = getName() ? getName() : "";
    const std::string qualified = package.empty() ? name : name.empty() ? package : package + "." + name;
    // The dispatcher refuses an empty name; there is then nothing cached to drop.
    if (!qualified.empty())
        objectSystem->clearStatic(internFunctionIndex(*dispatcher, qualified.c_str()));
}

} // namespace tesk
