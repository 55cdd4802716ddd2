#include "host/getExecutingClassName.h"

#include <dispatcher/Mdispatcher.h>

#include "classfiles/getClassNameFromPath.h"

namespace tesk {

COSNameID getExecutingClassName()
{
    Mfh_DOVRIK_fn* function = Mdispatcher::GetCurrentlyExecutingFunctionNotBuiltinOnQueryableExecutionStack();
    const char* path = function ? function->get_file_path() : nullptr;
    if (!path)
        return {};
    const COSString name = getClassNameFromPath(path, nullptr);
    return name.getText() && *name.getText() ? COSNameID(name) : COSNameID();
}

} // namespace tesk
