// The records behind ruDir and ruPath; shared by the stand-in's sources, not by its callers.
#pragma once

#include "rulo/ruClassFile.h"
#include "rulo/ruDir.h"

#include <filesystem>
#include <string>
#include <vector>

// One folder of a path entry's (or the current folder's) tree. The tree is read when the entry is
// added or the folder made current: the root, and below it "+x" and "@x" folders, recursively
// (nothing below a class folder).
struct ruFolderRecord {
    std::string path;
    std::string baseName;
    int kind = kRuNoDir;
    bool valid = true;
    std::weak_ptr<ruFolderRecord> parent;
    std::weak_ptr<ruFolderRecord> root;
    // Package and class folders in name order.
    std::vector<std::shared_ptr<ruFolderRecord>> children;
};

struct ruPathState {
    // Searched before the entries.
    std::shared_ptr<ruFolderRecord> cwd;
    std::vector<std::shared_ptr<ruFolderRecord>> entries;
    std::vector<ruPathCallback> interests;
    std::uint32_t changeCount = 0;
    ruIsClassFcn isClass = nullptr;
    // Calls of ruGetClassFile, for tests that count the dispatcher's lookups.
    std::uint64_t classFileSearches = 0;
};

struct ruAccess {
    static const std::shared_ptr<ruFolderRecord>& record(const ruDir& d) { return d.record_; }
    static ruDir dir(std::shared_ptr<ruFolderRecord> record)
    {
        ruDir d;
        d.record_ = std::move(record);
        return d;
    }
    static const std::shared_ptr<ruPathState>& state(const ruPath& p) { return p.state_; }
    static ruPath path(std::shared_ptr<ruPathState> state)
    {
        ruPath p;
        p.state_ = std::move(state);
        return p;
    }
};

namespace rulo {

// The environment path's records, made on first use with the process's current folder as its
// current folder.
const std::shared_ptr<ruPathState>& environmentStatePointer();
ruPathState& environmentState();
// A valid record, or null.
const ruFolderRecord* validRecord(const ruDir& folder);
// The absolute, normal form of a folder or file text; a relative text is taken from the current
// folder.
std::filesystem::path normalPath(const std::filesystem::path& text);
// Reads the tree of a path entry or current folder.
std::shared_ptr<ruFolderRecord> readTree(const std::filesystem::path& folder);
// The tree's folders, each before its children: the order of the add events.
std::vector<std::shared_ptr<ruFolderRecord>> foldersOf(const std::shared_ptr<ruFolderRecord>& root);
void invalidate(const std::shared_ptr<ruFolderRecord>& root);
// The child of a kind and base name, or null.
std::shared_ptr<ruFolderRecord> childOf(const ruFolderRecord& folder, int kind, const std::string& name);
// The current folder, then the entries.
std::vector<std::shared_ptr<ruFolderRecord>> searchRoots(const ruPathState& state);
// Whether two names have the same letters, case aside.
bool sameLetters(const std::string& a, const std::string& b);

} // namespace rulo
