#include "foundation/omClearAndRemovePackage.h"

#include <vector>

#include <resource/BaseMsgID.h>
#include <tesk/COSClient.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/omDestroyClassTree.h"
#include "foundation/COSPackageI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

/// The members as they are now, held: destroying one changes the list.
std::vector<COSInterfacePtr> snapshot(COSIterator members)
{
    std::vector<COSInterfacePtr> held;
    translateOutOfMemory([&] {
        while (members.hasMoreElements())
            held.push_back(members.nextElement());
    });
    return held;
}

/// Whether the function's meta object is listed under its name.
bool isListed(const COSPackageI* package, COSInterface* meta, const COSMethodInfo* function)
{
    const auto* entry = package->getFunctionTable().find(COSNameID(function->getName()));
    if (!entry)
        return false;
    const COSMethodListI& own = entry->value.ownDefinitions;
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (own.at(i) == meta)
            return true;
    }
    return false;
}

} // namespace

bool hasLoadedSubclass(COSClassI* cls)
{
    for (COSIterator it = COSClassI::igetClasses(); it.hasMoreElements();) {
        COSClassI* other = cosiToClass(it.nextElement());
        if (other && other != cls && other->isInitialized() && other->isDerivedFrom(cls->getClassID()))
            return true;
    }
    return false;
}

bool omClearAndRemovePackage(COSPackageI* package, bool warn)
{
    if (!package)
        return false;
    bool changed = false;
    for (const COSInterfacePtr& meta : snapshot(package->getPackages())) {
        COSPackageI* child = cosiToPackage(meta);
        if (!child)
            continue;
        if (omClearAndRemovePackage(child, false))
            changed = true;
        if (!child->isLocked()) {
            meta->destroy(COSGetPublicClient());
            changed = true;
        }
    }

    std::vector<COSNameID> classIDs;
    translateOutOfMemory([&] {
        for (const COSInterfacePtr& meta : snapshot(package->getClasses())) {
            if (COSClassI* cls = cosiToClass(meta))
                classIDs.push_back(cls->getClassID());
        }
    });
    for (const COSNameID& classID : classIDs) {
        COSClassI* cls = cosiToClass(package->igetRelativeClass(classID, false));
        if (!cls)
            continue;
        // A class with instances stays; only the last round of clearing asks
        // to hear of it, and a class kept by its subclasses is not named.
        if (omDestroyClassTree(cls)) {
            changed = true;
            continue;
        }
        if (warn && !cls->isLocked() && !hasLoadedSubclass(cls))
            vqWarningMsgId(DOVRIK::legacy_two_part::ClassInstanceExists(classID.getText()));
    }

    for (const COSInterfacePtr& meta : snapshot(package->getFunctions())) {
        COSMethodInfo* function = cosiToMethod(meta);
        if (!function || function->isLocked())
            continue;
        // Only what actually went counts: a function object that stays after
        // leaving its record would otherwise count again on every round.
        const bool listed = isListed(package, meta, function);
        package->removeFunction(function);
        meta->destroy(COSGetPublicClient());
        if (listed || meta->isDestroyed())
            changed = true;
    }
    return changed;
}

} // namespace tesk
