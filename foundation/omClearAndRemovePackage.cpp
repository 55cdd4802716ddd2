/*
 * Empties a package from the bottom up: sub-packages first, by recursion, then classes, then
 * functions. Each pass runs over a snapshot, because destroying a member changes the list being
 * read, and the result gathers whether any pass or nested call changed something.
 */
#include "foundation/omClearAndRemovePackage.h"

#include <new>
#include <vector>

#include <tesk/COSClient.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"
#include "meta/SchemaClassIDs.h"

namespace tesk {

namespace {

/// The members as they are now, held: destroying one changes the list.
std::vector<COSInterfacePtr> snapshot(COSIterator members)
{
    std::vector<COSInterfacePtr> held;
    try {
        while (members.hasMoreElements())
            held.push_back(members.nextElement());
    } catch (std::bad_alloc const&) {
        // The container's failure to grow is turned into the library's own out-of-memory error.
        throw COSOutOfMemoryException();
    }
    return held;
}

}  // namespace

bool omClearAndRemovePackage(COSPackageI* package, bool /*warn*/)
{
    if (!package)
        return false;
    bool changed = false;
    for (COSInterfacePtr const& meta : snapshot(package->getPackages())) {
        COSPackageI* child = cosiToPackage(meta);
        if (!child)
            continue;
        // A locked sub-package is still cleared; the lock keeps just the package object itself.
        if (omClearAndRemovePackage(child, false))
            changed = true;
        if (!child->isLocked()) {
            meta->destroy(COSGetPublicClient());
            changed = true;
        }
    }

    // Classes are noted by ID, so the snapshot's counted references are gone before removal
    // starts.
    std::vector<COSNameID> classIDs;
    try {
        for (COSInterfacePtr const& meta : snapshot(package->getClasses())) {
            if (COSClassI* cls = cosiToClass(meta))
                classIDs.push_back(cls->getClassID());
        }
    } catch (std::bad_alloc const&) {
        throw COSOutOfMemoryException();
    }
    for (COSNameID const& classID : classIDs) {
        // Removing an earlier class may have taken this one along, so it is looked up again.
        if (!package->igetRelativeClass(classID, false))
            continue;
        // A class with instances stays; the warning about it belongs to
        // clearing every class, which asks for it on its final pass.
        COSClassI::removeClass(classID);
        // Success is judged by whether the class can still be found.
        if (!package->igetRelativeClass(classID, false))
            changed = true;
    }

    for (COSInterfacePtr const& meta : snapshot(package->getFunctions())) {
        COSMethodInfo* function = cosiToMethod(meta);
        if (!function || function->isLocked())
            continue;
        package->removeFunction(function);
        // The snapshot's reference keeps the function alive between its removal from the package
        // and this call.
        meta->destroy(COSGetPublicClient());
        changed = true;
    }
    return changed;
}

}  // namespace tesk
