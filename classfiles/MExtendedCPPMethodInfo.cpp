#include "classfiles/MExtendedCPPMethodInfo.h"

#include <dispatcher/Mfunction_handle.h>
#include <tesk/COSClass.h>

#include "classes/omClassFileServices.h"
#include "classfiles/MClassLookupEnv.h"

namespace tesk {

MExtendedCPPMethodInfo::MExtendedCPPMethodInfo(COSString name, COSClass* classObject)
    : MScopedMethodInfo(name, name.getText(), nullptr)
    , classObject_(classObject)
{
    setVariableAnySignature();
}

void MExtendedCPPMethodInfo::init()
{
    if (!takePathGeneration() && loadModule_)
        return;
    // The class's type index stays on the function: it is the class's method wherever it lies.
    function_ = MClassLookupEnv::getClassFunction(getName(), getClassName(), true);
    if (function_)
        listenTo(function_->get_lm());
}

const char* MExtendedCPPMethodInfo::getClassName() const
{
    return classObject_ ? classObject_->getClassID().getText() : nullptr;
}

COSGenericMethod* omCreateExtendedCPPMethod(const COSNameID& name, COSClass* cls)
{
    return new MExtendedCPPMethodInfo(COSString(name), cls);
}

} // namespace tesk
