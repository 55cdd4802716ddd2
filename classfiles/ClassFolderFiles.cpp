#include "classfiles/ClassFolderFiles.h"

#include <cstring>

#include "dispatcher/Mdispatcher.h"
#include "dispatcher/MpathContext.h"
#include "rulo/ruPathName.h"

namespace tesk {

COSNameID functionFileName(const char* fileName)
{
    if (!fileName)
        return COSNameID();
    const char* const dot = std::strchr(fileName, '.');
    const unsigned long end = dot ? static_cast<unsigned long>(dot - fileName) : std::strlen(fileName);
    return end == 0 ? COSNameID() : COSNameID(fileName, 0, end);
}

ruDir classFileFolder(const Mlm_DOVRIK_fn* module)
{
    const Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    const char* const path = module ? module->get_file_path() : nullptr;
    if (!dispatcher || !path)
        return nullptr;
    return dispatcher->get_pathctxExported()->get_dir(ruSeparatePathName(path, 0), path);
}

} // namespace tesk
