// Bringing a class up to date with its class file before it is used.
#include <tesk/omObjectArray.h>

#include <string>

#include <resource/BaseMsgID.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omClassFileServices.h"
#include "classfiles/MDefinedClassInfo.h"
#include "classfiles/folderPathText.h"
#include "classfiles/omDestroyClassTree.h"
#include "dispatcher/Mdispatcher.h"
#include "rulo/ruPathName.h"
#include "rulo/ruTimeStamp.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::component_class::catalog_cannotUpdateClass;

constexpr int kFileChanged = 0;
constexpr int kOtherFile = 1;
constexpr int kNoFile = 2;
constexpr int kNothingToReport = 3;

// The path text of the folder holding a module's file; "" when it has none.
std::string folderOf(const Mlm_DOVRIK_fn* module)
{
    const auto* file = dynamic_cast<const Mlm_file*>(module);
    return file ? folderPathText(file->get_dir()).value_or(std::string()) : std::string();
}

} // namespace

ClassUpdater::ClassUpdater(COSNameID name)
    : className(std::move(name))
    , currentClass(COSClassI::igetClass(className, false))
    , classInfo(omGetMDefinedClassInfo(currentClass))
{
}

bool ClassUpdater::needToUpdate() const
{
    return classInfo && classInfo->getLookupEnv().isCheckPending();
}

int ClassUpdater::checkClassFileChanged()
{
    if (!needToUpdate())
        return kNothingToReport;
    MClassLookupEnv& env = classInfo->getLookupEnv();
    if (Mdispatcher::pDMain)
        Mdispatcher::pDMain->set_FuncidxTuple_volatile(className.getText());
    if (!env.getClassDefFcn())
        return kNoFile;
    if (getDispatcherPathGeneration() != env.getDefiningGeneration()) {
        // The path moved since the class was built: what it finds now is taken as it is.
        env.setCheckPending(false);
        return kNothingToReport;
    }
    if (env.getLoadModule() != env.getDefiningLoadModule())
        return kOtherFile;
    if (const auto* file = dynamic_cast<const Mlm_file*>(env.getLoadModule())) {
        const bool changed = file->get_state() == kModuleLoaded
            ? ruIsFileTimeStampDifferent(env.getTimeStamp(), file->get_time_stamp())
            : ruHasFileChanged(
                file->get_dir(), ruSeparatePathName(file->get_file_path(), 0), env.getTimeStamp(), 1);
        if (changed)
            return kFileChanged;
    }
    env.setCheckPending(false);
    return kNothingToReport;
}

void ClassUpdater::warnIfNotUpdated()
{
    if (!needToUpdate())
        return;
    switch (checkClassFileChanged()) {
    case kFileChanged:
        vqWarningMsgId(keys::key_Changed(className.getText()));
        break;
    case kOtherFile: {
        const MClassLookupEnv& env = classInfo->getLookupEnv();
        const COSClass* cls = classInfo->getClassObject();
        if (!cls || !env.getLoadModule())
            break;
        const std::string newFolder = folderOf(env.getLoadModule());
        const std::string oldFolder = folderOf(env.getDefiningLoadModule());
        vqWarningMsgId(keys::key_New(cls->getName(), newFolder.c_str(), oldFolder.c_str()));
        break;
    }
    case kNoFile:
        vqWarningMsgId(keys::key_Missing(className.getText()));
        break;
    default:
        break;
    }
}

void ClassUpdater::warnIfNotUpdated(COSNameID classID)
{
    ClassUpdater(std::move(classID)).warnIfNotUpdated();
}

bool ClassUpdater::attemptToDestroy()
{
    return currentClass && omDestroyClassTree(currentClass);
}

COSClassI* ClassUpdater::getUpdatedClass()
{
    if (!needToUpdate())
        return currentClass;
    if (attemptToDestroy()) {
        // The old class is gone: its file is read again.
        currentClass = COSClassI::igetClass(className, true);
        classInfo = omGetMDefinedClassInfo(currentClass);
        updated = true;
        return currentClass;
    }
    // Clears the mark when the file did not change after all.
    checkClassFileChanged();
    return currentClass;
}

} // namespace tesk
