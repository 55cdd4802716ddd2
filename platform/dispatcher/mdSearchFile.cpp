#include "dispatcher/mdSearchFile.h"

#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// The folder's path text, however long; empty when the folder has none.
std::string folderText(const ruDir& folder)
{
    if (!ruIsDirHandleValid(folder))
        return {};
    std::vector<char> buffer(256);
    while (!ruGetDirName(folder, buffer.data(), buffer.size())) {
        if (buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

bool isFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

int mdSearchFile(
    const char* name, const char* const* extensions, const ruPath& path, ruDir* folder, std::string* fullPath)
{
    if (folder)
        *folder = nullptr;
    if (fullPath)
        fullPath->clear();
    if (!name || !*name || std::strchr(name, '/'))
        return 0;
    // A name with an extension of its own is the file's whole name.
    std::vector<std::string> files;
    if (std::filesystem::path(name).has_extension() || !extensions)
        files.emplace_back(name);
    else
        for (const char* const* ext = extensions; *ext; ++ext)
            files.push_back(std::string(name) + *ext);
    int hits = 0;
    for (ruDir root = ruGetNextPathDir(path, nullptr); root != nullptr; root = ruGetNextPathDir(path, root)) {
        const std::string rootText = folderText(root);
        if (rootText.empty())
            continue;
        for (const std::string& file : files) {
            const std::string candidate = rootText + "/" + file;
            if (!isFile(candidate))
                continue;
            if (hits++ == 0) {
                if (folder)
                    *folder = root;
                if (fullPath)
                    *fullPath = candidate;
            }
        }
    }
    return hits;
}
