/*
 * Answers questions about folders and paths from the records behind the handles, without reading
 * the disk. Questions about a given folder pass through validRecord, so a handle whose record was
 * invalidated is answered like no folder. The walks keep no cursor: the caller hands back the
 * previous result, which is looked up again in the list to find its successor.
 */
#include "rulo/ruDir.h"

#include "rulo/ruPathState.h"

#include <cstring>

using rulo::validRecord;

namespace {

ruDir rootOf(const ruFolderRecord& folder)
{
    // The root is held weakly, so a tree that has been released gives a null record here, which is
    // no folder.
    return ruAccess::dir(folder.root.lock());
}

// Compares path texts because the current folder and a path entry for the same folder can be two
// separate records.
bool isCurrentFolderText(const std::string& text)
{
    const auto& cwd = rulo::environmentState().cwd;
    return cwd && cwd->path == text;
}

ruDir nextChild(const ruDir& folder, const ruDir& previous, int kind)
{
    const ruFolderRecord* parent = validRecord(folder);
    if (!parent)
        return nullptr;
    const auto& after = ruAccess::record(previous);
    // A previous that is not a direct child of the folder never sets passed, and the walk ends
    // with no folder.
    bool passed = !after || after.get() == parent;
    for (const auto& child : parent->children) {
        // Tested before passed is updated, or previous itself would be returned again. With
        // children +a, +b, @c and previous +a, the first step only sets passed and the second
        // returns +b.
        if (passed && child->kind == kind)
            return ruAccess::dir(child);
        if (child == after)
            passed = true;
    }
    return nullptr;
}

} // namespace

ruPath ruGetEnvironmentPath()
{
    return ruAccess::path(rulo::environmentStatePointer());
}

std::uint32_t ruGetPathChangeCount(const ruPath& path)
{
    const auto& state = ruAccess::state(path);
    return state ? state->changeCount : 0;
}

bool ruIsDirHandleValid(const ruDir& folder)
{
    return validRecord(folder) != nullptr;
}

int ruGetDirType(const ruDir& folder)
{
    const ruFolderRecord* record = validRecord(folder);
    return record ? record->kind : kRuNoDir;
}

bool ruGetDirName(const ruDir& folder, char* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return false;
    buffer[0] = '\0';
    const ruFolderRecord* record = validRecord(folder);
    if (!record || record->path.size() >= size)
        return false;
    std::memcpy(buffer, record->path.c_str(), record->path.size() + 1);
    return true;
}

const char* ruGetBaseDirName(const ruDir& folder)
{
    const ruFolderRecord* record = validRecord(folder);
    // The text belongs to the record, so the pointer is good only while a handle or the tree keeps
    // that record.
    return record ? record->baseName.c_str() : "";
}

ruDir ruGetParentDir(const ruDir& folder)
{
    const ruFolderRecord* record = validRecord(folder);
    return record ? ruAccess::dir(record->parent.lock()) : nullptr;
}

ruDir ruGetPathDir(const ruDir& folder)
{
    const ruFolderRecord* record = validRecord(folder);
    return record ? rootOf(*record) : nullptr;
}

ruPath ruGetPathOfDir(const ruDir& folder)
{
    return validRecord(folder) ? ruGetEnvironmentPath() : nullptr;
}

ruDir ruGetCWD(const ruPath& path)
{
    const auto& state = ruAccess::state(path);
    return state ? ruAccess::dir(state->cwd) : nullptr;
}

bool ruIsCWDOnPath(const ruPath& path)
{
    const auto& state = ruAccess::state(path);
    if (!state || !state->cwd)
        return false;
    for (const auto& entry : state->entries) {
        if (entry->path == state->cwd->path)
            return true;
    }
    return false;
}

bool ruIsPathDirAlsoCWD(const ruDir& folder)
{
    const ruFolderRecord* record = validRecord(folder);
    return record && isCurrentFolderText(record->path);
}

ruDir ruGetPackageDirs(const ruDir& folder, const ruDir& previous)
{
    return nextChild(folder, previous, kRuPackageDir);
}

ruDir ruGetMethodDirs(const ruDir& folder, const ruDir& previous)
{
    return nextChild(folder, previous, kRuClassDir);
}

ruDir ruGetNullDir(const ruPath&)
{
    return nullptr;
}

ruDir ruGetNextMethodClassDir(const ruDir& previous, const char* className, int caseMode)
{
    if (!className || !*className)
        return nullptr;
    const std::string wanted(className);
    // Matched by record identity, without a validity check: a previous whose tree has left the
    // path is not met, so the walk ends.
    const auto& after = ruAccess::record(previous);
    bool passed = !after;
    const ruPathState& state = rulo::environmentState();
    for (const auto& root : rulo::searchRoots(state)) {
        // An entry that is also the current folder was walked as the current folder.
        if (root != state.cwd && isCurrentFolderText(root->path))
            continue;
        for (const auto& child : root->children) {
            const bool matches = caseMode == kRuClassDirExactCase
                ? child->baseName == wanted
                : rulo::sameLetters(child->baseName, wanted);
            // Kind is checked as well as name, because a package "+x" and a class folder "@x"
            // share the base name "x".
            if (child->kind != kRuClassDir || !matches)
                continue;
            if (passed)
                return ruAccess::dir(child);
            if (child == after)
                passed = true;
        }
    }
    return nullptr;
}

ruDir ruGetNextPathDir(const ruPath& path, const ruDir& previous)
{
    const auto& state = ruAccess::state(path);
    if (!state)
        return nullptr;
    const auto& after = ruAccess::record(previous);
    bool passed = !after;
    for (const auto& root : rulo::searchRoots(*state)) {
        // With current folder /w and entries /a and /w, the walk gives /w, /a and then no folder.
        // The first comparison keeps the current folder's own record from being skipped.
        if (root != state->cwd && state->cwd && state->cwd->path == root->path)
            continue;
        if (passed)
            return ruAccess::dir(root);
        if (root == after)
            passed = true;
    }
    return nullptr;
}

ruDir ruFindDir(const ruPath& path, const char* folderPath)
{
    const auto& state = ruAccess::state(path);
    if (!state || !folderPath || !*folderPath)
        return nullptr;
    // Normalized like the stored paths, so "/a/./b/" finds the folder recorded as "/a/b".
    const std::string wanted = rulo::normalPath(folderPath).string();
    for (const auto& root : rulo::searchRoots(*state)) {
        // Package and class folders count as well as roots. The match is against the trees as
        // read, so a folder on disk that has no record is not found.
        for (const auto& folder : rulo::foldersOf(root)) {
            if (folder->path == wanted)
                return ruAccess::dir(folder);
        }
    }
    return nullptr;
}

void ruRegisterPathInterest(const ruPath& path, ruPathCallback callback)
{
    const auto& state = ruAccess::state(path);
    // Calling an empty boost::function throws, so an empty callback is not stored.
    if (state && callback)
        state->interests.push_back(std::move(callback));
}
