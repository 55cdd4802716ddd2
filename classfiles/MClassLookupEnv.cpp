#include "classfiles/MClassLookupEnv.h"

#include <tesk/omObjectArray.h>

#include "dispatcher/Mdispatcher.h"
#include "dispatcher/Mfunction_handle.h"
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

void MClassLookupEnv::init2(const char*) { }

Mfh_DOVRIK_fn* MClassLookupEnv::getClassDefFcn()
{
    return classDefFcn;
}

void MClassLookupEnv::detachClassDefFcn() { }

void MClassLookupEnv::resetClassDefFcn() { }

bool MClassLookupEnv::isLMLocked() const
{
    return false;
}

bool MClassLookupEnv::isPrimaryDir(const ruDir&) const
{
    return false;
}

Mfh_DOVRIK_fn* MClassLookupEnv::getClassFunction(const char*, const char*, bool)
{
    return nullptr;
}

void MClassLookupEnv::cleanup() { }

void MClassLookupEnv::unloadLM() { }

} // namespace tesk
