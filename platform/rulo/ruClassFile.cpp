/*
 * Resolves a plain or dotted class name to a file by walking the folder trees held in memory and
 * testing candidate files on disk. Both name questions go through findClassFile, which splits the
 * name, descends the package folders under each search root and asks the installed test about each
 * candidate; ruIsFileClassdef puts one given file to the same test. Without an installed test the
 * answer is no.
 */
#include "rulo/ruClassFile.h"

#include "rulo/ruPathState.h"

#include <cstring>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The parts of a dotted name; none when a part is empty or could leave its folder.
std::optional<std::vector<std::string>> nameParts(const char* name)
{
    if (!name || !*name || std::strchr(name, '/'))
        return std::nullopt;
    std::vector<std::string> parts;
    const char* start = name;
    for (const char* at = name;; ++at) {
        if (*at == '.' || *at == '\0') {
            // An empty part shows as at still standing on start, so ".a", "a..b" and "a." are
            // refused.
            if (at == start)
                return std::nullopt;
            parts.emplace_back(start, at);
            if (*at == '\0')
                return parts;
            start = at + 1;
        }
    }
}

bool isRegularFile(const fs::path& file)
{
    std::error_code error;
    return fs::is_regular_file(file, error);
}

bool countsAsClassFile(const ruPathState& state, const fs::path& file)
{
    // The host's test runs last, so it is asked only about regular files.
    return state.isClass && isRegularFile(file) && state.isClass(file.c_str());
}

// The first file of the name that the is-class test accepts, in search order.
std::optional<std::string> findClassFile(const ruPath& path, const char* name, const char* const* extensions)
{
    const auto& state = ruAccess::state(path);
    const auto parts = nameParts(name);
    if (!state || !parts || !extensions || !state->isClass)
        return std::nullopt;
    const std::string& className = parts->back();
    for (const auto& root : rulo::searchRoots(*state)) {
        std::shared_ptr<ruFolderRecord> folder = root;
        // The last part is the class, not a package: "pkg.sub.C" descends +pkg and +sub, while
        // plain "C" stays at the root. A missing package makes folder null, which ends the loop
        // before childOf would dereference it.
        for (std::size_t i = 0; folder && i + 1 < parts->size(); ++i)
            folder = rulo::childOf(*folder, kRuPackageDir, (*parts)[i]);
        if (!folder)
            continue;
        std::vector<fs::path> places;
        if (const auto classFolder = rulo::childOf(*folder, kRuClassDir, className))
            places.emplace_back(classFolder->path);
        places.emplace_back(folder->path);
        for (const auto& place : places) {
            for (const char* const* ext = extensions; *ext; ++ext) {
                // The extension is appended as given, so it has to bring its own dot: "C" and ".m"
                // make "C.m".
                const fs::path file = place / (className + *ext);
                if (countsAsClassFile(*state, file))
                    return file.string();
            }
        }
    }
    return std::nullopt;
}

} // namespace

void ruSetIsClassFcn(ruIsClassFcn test)
{
    rulo::environmentState().isClass = test;
}

bool ruGetClassFile(
    const ruPath& path, const char* name, char* buffer, std::size_t size, const char* const* extensions)
{
    // Counted before the arguments are checked, so refused calls count too.
    ++rulo::environmentState().classFileSearches;
    if (!buffer || size == 0)
        return false;
    buffer[0] = '\0';
    const auto file = findClassFile(path, name, extensions);
    if (!file || file->size() >= size)
        return false;
    std::memcpy(buffer, file->c_str(), file->size() + 1);
    return true;
}

bool ruDoesClassFileExist(const ruPath& path, const char* name, const char* const* extensions)
{
    return findClassFile(path, name, extensions).has_value();
}

bool ruIsFileClassdef(const ruDir& folder, const char* path, const char* extension)
{
    const ruFolderRecord* record = rulo::validRecord(folder);
    if (!record || !path || !*path || !extension)
        return false;
    const fs::path file = rulo::normalPath(path);
    // The folder must match as normalized text, and the extension is compared with its dot.
    if (file.parent_path() != fs::path(record->path) || file.extension() != extension)
        return false;
    return countsAsClassFile(rulo::environmentState(), file);
}
