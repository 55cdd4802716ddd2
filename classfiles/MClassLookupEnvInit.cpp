// The class lookup environment's part in the class build: the file's time stamp and folder, and
// which of the class's folders holds its class file.
#include "classfiles/MClassLookupEnv.h"

#include <tesk/COSNameID.h>

#include <cstring>
#include <memory>

#include "classfiles/MDefinedClassInfo.h"
#include "dispatcher/Mdispatcher.h"
#include "foundation/COSContextI.h"
#include "rulo/ruDirSearch.h"
#include "rulo/ruPathName.h"
#include "rulo/ruTimeStamp.h"

namespace tesk {

void MClassLookupEnv::init2(const char* name)
{
    markClassDefFcn(classDefFcn, name);
    auto* definingFile = dynamic_cast<Mlm_file*>(definingLoadModule);
    if (!definingFile)
        return;
    if (ruGetDirType(dir) == kRuNoDir)
        if (const auto* file = dynamic_cast<const Mlm_file*>(loadModule))
            dir = file->get_dir();
    if (definingFile->get_state() == kModuleLoaded)
        ruCopyTimeStamp(timeStamp, definingFile->get_time_stamp());
    else
        ruGetTimeStampFromDir(dir, ruSeparatePathName(definingFile->get_file_path(), 0), timeStamp);
    // Only a file directly in a search-path folder is found again through the folder table; one in
    // a package or class folder goes with its package or class folder.
    if (name && ruGetDirType(dir) != kRuNoDir && ruGetDirType(ruGetParentDir(dir)) == kRuNoDir)
        COSContextI::igetThreadContext()->addClassInDir(
            COSString(folderPathOf(definingFile).c_str()), COSNameID(name));
}

bool MClassLookupEnv::isPrimaryDir(const ruDir& folder) const
{
    const Mdispatcher* dispatcher = Mdispatcher::pDMain;
    const char* name = owner ? owner->getName() : nullptr;
    if (!dispatcher || !name)
        return false;
    // The file carries the last part of a dotted name; the packages are its folders.
    if (const char* lastDot = std::strrchr(name, '.'))
        name = lastDot + 1;
    const std::unique_ptr<ruDirSearch_tag, void (*)(ruDirSearch_tag*)> search(
        ruCreateDirSearchIterator(folder, name, dispatcher->get_extensions(), true, kRuCaseExact),
        ruDestroySearch);
    return ruFindNextFile(search.get(), nullptr) != 0;
}

} // namespace tesk
