/*
 * Searches a single folder and gathers the whole result up front: each create call fills a
 * ruDirSearch_tag, and the two find-next calls only hand out what it holds. File names are read
 * from the disk at creation, while package and class folders come from the tree in memory. A
 * search fills either its files or its folders, not both. Unusable arguments give an empty search,
 * so the caller still has an object to end with ruDestroySearch.
 */
#include "rulo/ruDirSearch.h"

#include "rulo/ruPathState.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using rulo::sameLetters;

// Two result lists, each with the index of its next hit. The lists stay unchanged once the search
// is handed out, so a name pointer taken from files is not moved by later growth.
struct ruDirSearch_tag {
    std::vector<std::string> files;
    std::size_t nextFile = 0;
    std::vector<ruDir> folders;
    std::size_t nextFolder = 0;
};

namespace {

bool isReadable(const fs::path& file)
{
    // access checks against the real user id, not the effective one.
    return access(file.c_str(), R_OK) == 0;
}

// The name of each entry of a folder, "." and ".." left out; a folder that cannot be read has
// none. Read with the system's calls: the standard library's directory iterator ends the process
// when an allocation of its own fails, and a failed allocation here has to reach the caller.
template <class Visit>
void forEachEntry(const fs::path& folder, Visit&& visit)
{
    // The holder closes the folder even when visit throws.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (!dir)
        return;
    while (const dirent* entry = readdir(dir.get())) {
        // The name is copied because a later readdir may overwrite the entry.
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            visit(std::string(entry->d_name));
    }
}

bool isRegularFile(const fs::path& file)
{
    std::error_code error;
    return fs::is_regular_file(file, error);
}

// The regular files of the folder whose name matches, in name order.
std::vector<std::string> filesMatching(const fs::path& folder, const std::string& wanted, int caseSensitivity)
{
    std::vector<std::string> found;
    // An exact name needs one look at the disk instead of a listing of the whole folder.
    if (caseSensitivity == kRuCaseExact) {
        std::error_code error;
        if (fs::is_regular_file(folder / wanted, error))
            found.push_back(wanted);
        return found;
    }
    forEachEntry(folder, [&](std::string name) {
        if (sameLetters(name, wanted) && isRegularFile(folder / name))
            found.push_back(std::move(name));
    });
    std::sort(found.begin(), found.end());
    return found;
}

bool endsWithOneOf(const std::string& name, const char* const* extensions)
{
    for (const char* const* ext = extensions; *ext; ++ext) {
        const std::size_t length = std::strlen(*ext);
        // The name must be longer than the extension: "a.m" ends in ".m" (3 > 2), but a file named
        // just ".m" does not count.
        if (name.size() > length && name.compare(name.size() - length, length, *ext) == 0)
            return true;
    }
    return false;
}

// The function files of a folder of the file system, in name order.
void listFunctionFiles(
    ruDirSearch_tag& search, const fs::path& folder, const char* const* extensions, bool readCheck)
{
    if (!extensions)
        return;
    forEachEntry(folder, [&](std::string name) {
        const fs::path file = folder / name;
        // The text test comes first to spare disk calls for other names. One push per name keeps a
        // file that fits two extensions a single hit.
        if (endsWithOneOf(name, extensions) && isRegularFile(file) && (!readCheck || isReadable(file)))
            search.files.push_back(std::move(name));
    });
    std::sort(search.files.begin(), search.files.end());
}

int kindOfSign(char sign)
{
    return sign == '+' ? kRuPackageDir : sign == '@' ? kRuClassDir : kRuNoDir;
}

// The package or class folders "+x"/"@x" inside the folder that the pattern names.
void listSubFolders(
    ruDirSearch_tag& search, const ruFolderRecord& folder, const char* pattern, int caseSensitivity)
{
    // Callers have refused an empty pattern, so pattern + 1 stays within the text. A bare "+" or
    // "@" leaves wanted empty and finds nothing.
    const int kind = kindOfSign(pattern[0]);
    const std::string wanted(pattern + 1);
    if (kind == kRuNoDir || wanted.empty())
        return;
    for (const auto& child : folder.children) {
        const bool matches = caseSensitivity == kRuCaseExact ? child->baseName == wanted
                                                             : sameLetters(child->baseName, wanted);
        // In any-case mode "@Foo" and "@foo" can both be hits, in the order of the tree.
        if (child->kind == kind && matches)
            search.folders.push_back(ruAccess::dir(child));
    }
}

} // namespace

ruDirSearch_tag* ruCreateDirSearchIterator(
    const ruDir& folder, const char* name, const char* const* extensions, bool readCheck, int caseSensitivity)
{
    // Owned until handed out: a failed allocation while listing loses nothing.
    auto owned = std::make_unique<ruDirSearch_tag>();
    ruDirSearch_tag* const search = owned.get();
    const ruFolderRecord* record = rulo::validRecord(folder);
    // A name with a separator would search another folder.
    if (!record || !name || !*name || std::strchr(name, '/'))
        return owned.release();
    // Decided before extensions is looked at, so a folder search works with a null list.
    if (kindOfSign(name[0]) != kRuNoDir) {
        listSubFolders(*search, *record, name, caseSensitivity);
        return owned.release();
    }
    if (!extensions)
        return owned.release();
    // The extensions' order outranks name order: for "f" in any case with ".m" and ".p", the hits
    // run F.m, f.m, f.p.
    for (const char* const* ext = extensions; *ext; ++ext)
        for (std::string& file : filesMatching(record->path, std::string(name) + *ext, caseSensitivity))
            if (!readCheck || isReadable(fs::path(record->path) / file))
                search->files.push_back(std::move(file));
    return owned.release();
}

ruDirSearch_tag* ruCreateDirSearch(
    const ruDir& folder, const char* pattern, const char* const* extensions, bool readCheck)
{
    auto owned = std::make_unique<ruDirSearch_tag>();
    ruDirSearch_tag* const search = owned.get();
    const ruFolderRecord* record = rulo::validRecord(folder);
    if (!record)
        return owned.release();
    if (!pattern || !*pattern)
        listFunctionFiles(*search, record->path, extensions, readCheck);
    else if (!std::strchr(pattern, '/'))
        listSubFolders(*search, *record, pattern, kRuCaseExact);
    return owned.release();
}

ruDirSearch_tag* ruCreatePrivateSearchIterator(
    const ruDir& folder, const char* const* extensions, bool readCheck)
{
    auto owned = std::make_unique<ruDirSearch_tag>();
    ruDirSearch_tag* const search = owned.get();
    // The tree holds no record for "private", since only "+" and "@" folders are read into it. The
    // path is therefore built by hand, and a folder without one gives an empty list.
    if (const ruFolderRecord* record = rulo::validRecord(folder))
        listFunctionFiles(*search, fs::path(record->path) / "private", extensions, readCheck);
    return owned.release();
}

int ruFindNextFile(ruDirSearch_tag* search, const char** fileName)
{
    // At the end the index stays put, so further calls keep answering 0 and leave fileName
    // untouched.
    if (!search || search->nextFile >= search->files.size())
        return 0;
    if (fileName)
        *fileName = search->files[search->nextFile].c_str();
    // Advances even when fileName is null, so a caller can skip or count hits.
    ++search->nextFile;
    return 1;
}

int ruFindNextDir(ruDirSearch_tag* search, ruDir* found)
{
    if (!search || search->nextFolder >= search->folders.size())
        return 0;
    // The copied handle shares the record, so it outlives the search.
    if (found)
        *found = search->folders[search->nextFolder];
    ++search->nextFolder;
    return 1;
}

void ruDestroySearch(ruDirSearch_tag* search)
{
    delete search;
}
