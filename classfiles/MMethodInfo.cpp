#include "classfiles/MMethodInfo.h"

#include <tesk/COSClass.h>

#include "classfiles/MDefinedClassInfo.h"

namespace tesk {

MMethodInfo::MMethodInfo(COSString name, const char* functionName, MDefinedClassInfo* owner, bool isExternal)
    : MScopedMethodInfo(std::move(name), functionName, nullptr)
    , owner_(owner)
    , isExternal_(isExternal)
    , resetCount_(owner->getLookupEnv().getResetCount())
{
}

MMethodInfo::~MMethodInfo() = default;

const char* MMethodInfo::getClassName() const
{
    const COSClass* const cls = owner_->getClassObject();
    return cls ? cls->getClassID().getText() : nullptr;
}

} // namespace tesk
