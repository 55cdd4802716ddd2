// Whether a file on the search path defines a class.
#include <dispatcher/Mdispatcher.h>
#include <dispatcher/MpathContext.h>
#include <rulo/ru.h>
#include <tesk/omObjectArray.h>

#include <cstring>

bool omIsFileClassdef(const char* path)
{
    Mdispatcher* dispatcher = Mdispatcher::pDMain;
    const char* baseName = ruSeparatePathName(path, 0);
    if (!dispatcher || !baseName)
        return false;
    // The path context knows a folder by the interned name of the file it holds.
    const char* name = ut_namehash_add(dispatcher->get_namehash(kFunctionNameHash), baseName);
    const ruDir folder = dispatcher->get_pathctxExported()->get_dir(name, path);
    if (ruGetDirType(folder) == kRuNoDir)
        return false;
    const char* extension = std::strrchr(baseName, '.');
    return ruIsFileClassdef(folder, path, extension ? extension : "");
}
