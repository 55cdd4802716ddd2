#include "dispatcher/mdGetFcn.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "dispatcher/Mdispatcher.h"

Mfh_DOVRIK_fn* mdGetFcn(const char* name, const char* const* extensions, const ruDir& folder)
{
    Mdispatcher* const dispatcher = Mdispatcher::pDMain;
    if (!dispatcher || !name || !*name || std::strchr(name, '/') || !extensions)
        return nullptr;
    char folderName[4096];
    if (!ruIsDirHandleValid(folder) || !ruGetDirName(folder, folderName, sizeof folderName))
        return nullptr;
    for (const char* const* extension = extensions; *extension; ++extension) {
        const std::string path = std::string(folderName) + "/" + name + *extension;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error))
            return dispatcher->create_fh_DOVRIK_fn(path.c_str(), nullptr);
    }
    return nullptr;
}
