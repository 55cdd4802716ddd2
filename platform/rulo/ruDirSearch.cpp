#include "rulo/ruDirSearch.h"

#include "rulo/ruPathState.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

struct ruDirSearch_tag {
    std::vector<std::string> hits;
    std::size_t next = 0;
};

namespace {

bool sameLetters(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

bool isReadable(const fs::path& file)
{
    return std::ifstream(file).is_open();
}

// The regular files of the folder whose name matches, in name order.
std::vector<std::string> filesMatching(const fs::path& folder, const std::string& wanted, int caseSensitivity)
{
    std::vector<std::string> found;
    if (caseSensitivity == kRuCaseExact) {
        std::error_code error;
        if (fs::is_regular_file(folder / wanted, error))
            found.push_back(wanted);
        return found;
    }
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code kindError;
        if (sameLetters(name, wanted) && it->is_regular_file(kindError))
            found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

ruDirSearch_tag* ruCreateDirSearchIterator(
    const ruDir& folder, const char* name, const char* const* extensions, bool readCheck, int caseSensitivity)
{
    auto* search = new ruDirSearch_tag;
    const ruFolderRecord* record = rulo::validRecord(folder);
    // A name with a separator would search another folder.
    if (!record || !name || !*name || std::strchr(name, '/') || !extensions)
        return search;
    for (const char* const* ext = extensions; *ext; ++ext)
        for (std::string& file : filesMatching(record->path, std::string(name) + *ext, caseSensitivity))
            if (!readCheck || isReadable(fs::path(record->path) / file))
                search->hits.push_back(std::move(file));
    return search;
}

int ruFindNextFile(ruDirSearch_tag* search, const char** fileName)
{
    if (!search || search->next >= search->hits.size())
        return 0;
    if (fileName)
        *fileName = search->hits[search->next].c_str();
    ++search->next;
    return 1;
}

void ruDestroySearch(ruDirSearch_tag* search)
{
    delete search;
}
