#include "dispatcher/Mdispatcher.h"
#include "dispatcher/MpathContext.h"
#include "rulo/ruPathName.h"

#include <cstring>
#include <filesystem>

ruPath Mdispatcher::get_path() const
{
    return ruGetEnvironmentPath();
}

const char* const* Mdispatcher::get_extensions() const
{
    static const char* const extensions[] = { ".m", ".p", nullptr };
    return extensions;
}

std::uint32_t Mdispatcher::get_path_generation() const
{
    return ruGetPathChangeCount(get_path());
}

const MpathContext* Mdispatcher::get_pathctxExported() const
{
    static const MpathContext context;
    return &context;
}

ruDir MpathContext::get_dir(const char* name, const char* filePath) const
{
    const char* last = ruSeparatePathName(filePath, 0);
    if (!name || !last || last == filePath || std::strcmp(name, last) != 0)
        return nullptr;
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    return ruFindDir(ruGetEnvironmentPath(), folder.c_str());
}
