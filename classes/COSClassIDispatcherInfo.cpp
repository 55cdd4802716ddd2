// The class object's side of its dispatcher registration: the class's type index, entered on
// first use, and the classes it takes precedence over.
#include <vector>

#include <dispatcher/Mdispatcher.h>
#include <tesk/COSClassInfo.h>

#include "classes/COSClassI.h"
#include "classes/DispatcherClassInfo.h"
#include "classes/NoConstructClassInfo.h"

namespace tesk {

namespace {

const char* textOf(const COSNameID& name)
{
    return name.getText() ? name.getText() : "";
}

} // namespace

int COSClassI::getDispatcherClassID()
{
    Mobject_system* os = DispatcherClassInfo::getCurrentOs();
    if (initialized_) {
        if (dispatcherInfo_.isNewOs(os))
            dispatcherInfo_.registerWithDispatcher(os);
    } else if (dispatcherInfo_.isRegistrationEnabled() && os) {
        // The name only: the full registration follows when init completes.
        const bool constructible = !info_ || !dynamic_cast<NoConstructClassInfo*>(info_);
        os->addOpaqueClass(textOf(classID_), constructible);
    }
    return dispatcherInfo_.getTypeIdx(os);
}

void COSClassI::setInferiorClasses(std::vector<COSNameID> classes)
{
    inferiorClasses_.swap(classes);
}

} // namespace tesk
