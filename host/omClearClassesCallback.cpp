#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/COSJITCallbackHandler.h"
#include "foundation/COSPackageI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/omClearAndRemovePackage.h"
#include "host/OpaqueInterfaceCallbacks.h"

namespace tesk {

namespace {

/// The names first: destroying a class or package changes the registry walked.
std::vector<COSNameID> loadedClassNames()
{
    std::vector<COSNameID> names;
    translateOutOfMemory([&] {
        for (COSIterator it = COSClassI::igetClasses(); it.hasMoreElements();) {
            if (COSClassI* cls = cosiToClass(it.nextElement()))
                names.push_back(cls->getClassID());
        }
    });
    return names;
}

std::vector<COSNameID> topLevelPackageNames()
{
    std::vector<COSNameID> names;
    translateOutOfMemory([&] {
        for (COSIterator it = COSPackageI::igetAllPackages(); it.hasMoreElements();) {
            COSPackageI* package = cosiToPackage(it.nextElement());
            if (package && !package->getParentPackage())
                names.push_back(package->getPackageID());
        }
    });
    return names;
}

/// Destroys each loaded class nothing outside it uses; in the final pass warns of each one
/// that stays for its objects. True when a class went.
bool clearLoadedClasses(bool finalPass)
{
    bool changed = false;
    for (const COSNameID& name : loadedClassNames()) {
        COSInterfacePtr meta = COSClassI::igetClassInterface(name, false);
        COSClassI* cls = cosiToClass(meta);
        if (!cls)
            continue;
        const std::uint64_t instances = cls->getInstanceCount();
        if ((instances == 0 || instances <= cls->numInstancesUsedByThisClass()) && !cls->isLocked()) {
            // The class object goes with its meta object: the client is a copy.
            const COSClient client = *cls->getClient();
            meta->destroy(&client);
            if (meta->isDestroyed())
                changed = true;
        } else if (finalPass && !cls->isLocked() && !hasLoadedSubclass(cls)) {
            vqWarningMsgId(DOVRIK::legacy_two_part::ClassInstanceExists(name.getText()));
        }
    }
    return changed;
}

/// Clears each top-level package and destroys those left unused. True when anything went.
bool clearTopLevelPackages(bool finalPass)
{
    bool changed = false;
    for (const COSNameID& name : topLevelPackageNames()) {
        COSInterfacePtr meta = COSPackageI::igetPackageInterface(name, false);
        COSPackageI* package = cosiToPackage(meta);
        if (!package)
            continue;
        if (omClearAndRemovePackage(package, finalPass))
            changed = true;
        if (!package->isLocked())
            meta->destroy(COSGetPublicClient());
    }
    return changed;
}

} // namespace

void omClearClassesCallback()
{
    COSJITCallbackHandler::NoticeBatch batch;
    bool changed = true;
    bool finalPass = false;
    while (changed || finalPass) {
        // Any class or package that went may have held the objects keeping another: a
        // package's result adds to the class step's, never replaces it.
        changed = clearLoadedClasses(finalPass);
        if (clearTopLevelPackages(finalPass))
            changed = true;
        finalPass = !finalPass && !changed;
    }
    // Told even when nothing went; the batch makes it the clear's only notice.
    COSJITCallbackHandler::notifyClassesChanged();
}

} // namespace tesk
