// Finding a function of a class in the class folders of its name.
#include <dispatcher/Mdispatcher.h>
#include <dispatcher/mdGetFcn.h>

#include "classfiles/ClassDirWalk.h"
#include "classfiles/MClassLookupEnv.h"

namespace tesk {

namespace {

/// Stops at the first folder that holds a function file of the name.
class ClassFunctionFinder : public ClassDirInspector {
public:
    explicit ClassFunctionFinder(const char* functionName)
        : functionName_(functionName)
    {
    }

    bool inspectDirectory(const ruDir& folder) override
    {
        const Mdispatcher* dispatcher = Mdispatcher::pDMain;
        found_ = dispatcher ? mdGetFcn(functionName_, dispatcher->get_extensions(), folder) : nullptr;
        return found_ != nullptr;
    }
    Mfh_DOVRIK_fn* getFound() const { return found_; }

private:
    const char* functionName_;
    Mfh_DOVRIK_fn* found_ = nullptr;
};

} // namespace

Mfh_DOVRIK_fn* MClassLookupEnv::getClassFunction(
    const char* functionName, const char* className, bool keepTypeIndex)
{
    if (!functionName || !className)
        return nullptr;
    ClassFunctionFinder finder(functionName);
    traverseFunctionDirectories(className, &finder);
    Mfh_DOVRIK_fn* const function = finder.getFound();
    if (function && !keepTypeIndex)
        function->set_typeidx(0);
    return function;
}

} // namespace tesk
