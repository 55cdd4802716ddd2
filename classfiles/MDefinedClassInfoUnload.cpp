// What a class-file class does when its file's module is unloaded.
#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>

#include "classes/COSClassI.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/omDestroyClassTree.h"

namespace tesk {

void MDefinedClassInfo::lmUnloaded()
{
    // Leaving the module's set properly: the module tells a copy of its set and skips those
    // that left, and this record may be destroyed below.
    unregister();
    lookupEnv_.setCheckPending(true);
    // Methods bound to local functions of the old file see the reset and resolve again.
    lookupEnv_.resetClassDefFcn();
    const COSClass* cls = getClassObject();
    if (!cls)
        return;
    if (COSClassI* found = COSClassI::igetClass(COSNameID(cls->getName()), false))
        // May delete this record: nothing of it is touched afterwards.
        omDestroyClassTree(found);
}

} // namespace tesk
