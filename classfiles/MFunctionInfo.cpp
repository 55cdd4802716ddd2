#include "classfiles/MFunctionInfo.h"

#include <dispatcher/Mfunction_handle.h>

#include "classfiles/MDefinedClassInfo.h"

namespace tesk {

MFunctionInfo::MFunctionInfo(COSString name, const char* functionName, MDefinedClassInfo* owner)
    : MScopedMethodInfo(std::move(name), functionName, nullptr)
    , owner_(owner)
    , classFolderCount_(owner->getLookupEnv().getClassFolderCount())
{
}

const char* MFunctionInfo::getClassName() const
{
    return classNameOf(*owner_);
}

void MFunctionInfo::init()
{
    const bool changed = takePathGeneration();
    const MClassLookupEnv& env = owner_->getLookupEnv();
    if (!changed && loadModule_ && classFolderCount_ == env.getClassFolderCount())
        return;
    function_ = MClassLookupEnv::getClassFunction(getName(), getClassName(), false);
    if (function_)
        listenTo(function_->get_lm());
    classFolderCount_ = env.getClassFolderCount();
}

} // namespace tesk
