#include "host/registerConnectivityClasses.h"

#include <memory>

#include <resource/BaseMsgID.h>
#include <tesk/COSClass.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classfiles/omDestroyClassTree.h"
#include "host/ConnectBaseCI.h"

namespace tesk {
namespace {

// Whether the tree classes are registered; the interpreter thread alone reads and writes it.
bool registered = false;

const char* const kNames[] = { "TreeTraversable", "TreeNode", "ProtectedTreeNode" };

std::unique_ptr<ConnectBaseCI> makeDescription(int which)
{
    switch (which) {
    case 0:
        return std::make_unique<TreeTraversableCI>();
    case 1:
        return std::make_unique<TreeNodeCI>();
    default:
        return std::make_unique<ProtectedTreeNodeCI>();
    }
}

COSClassI* classNamed(int which)
{
    return COSClassI::igetClass(COSNameID(kNames[which]), false);
}

void setLocked(COSClassI* cls, bool locked)
{
    if (cls)
        static_cast<ConnectBaseCI*>(cls->getInfo())->setLocked(locked);
}

// Adds and completes the classes of the names that do not exist, in order.
void createMissing()
{
    for (int which = 0; which < 3; ++which)
        if (!COSClassI::isClassCreated(COSNameID(kNames[which])))
            COSClass::addGlobalClass(makeDescription(which).release());
    for (int which = 0; which < 3; ++which)
        classNamed(which)->checkClass(true);
}

void registerClasses()
{
    for (const char* name : kNames)
        if (COSClassI::isClassCreated(COSNameID(name))) {
            vqWarningMsgId(DOVRIK::connectivity::CannotRegisterTreeClasses());
            return;
        }
    createMissing();
    registered = true;
}

// A missing class object is skipped: nothing of it is left to remove.
bool destroyClasses()
{
    if (COSClassI* root = classNamed(0))
        return omDestroyClassTree(root);
    bool destroyed = true;
    for (int which = 1; which < 3; ++which)
        if (COSClassI* cls = classNamed(which))
            destroyed = omDestroyClassTree(cls) && destroyed;
    return destroyed;
}

void unregisterClasses()
{
    for (int which = 0; which < 3; ++which)
        setLocked(classNamed(which), false);
    if (destroyClasses()) {
        registered = false;
        return;
    }
    vqWarningMsgId(DOVRIK::connectivity::CannotUnregisterTreeClasses());
    createMissing();
    for (int which = 0; which < 3; ++which)
        setLocked(classNamed(which), true);
}

} // namespace

void registerConnectivityClasses(int mode)
{
    if (mode == 1 && !registered)
        registerClasses();
    else if (mode == 0 && registered)
        unregisterClasses();
}

} // namespace tesk
