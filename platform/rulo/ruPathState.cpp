/*
 * Holds the environment's one search state and builds the folder trees it searches. readTree takes
 * a folder's package and class folders from the disk; afterwards childOf, foldersOf and
 * searchRoots work on those records alone. Parents own their children and children point back
 * weakly, so no cycle keeps a dropped tree alive. Handles may still hold records of such a tree,
 * which is why invalidate marks them and validRecord checks the mark.
 */
#include "rulo/ruPathState.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <system_error>

namespace fs = std::filesystem;

namespace rulo {

namespace {

// Without the trailing separator lexically_normal keeps on "/a/b/".
fs::path withoutTrailingSeparator(fs::path text)
{
    // "/a/b/" has an empty filename and becomes "/a/b". The root "/" has no relative part and is
    // left alone.
    if (!text.has_filename() && text.has_relative_path())
        text = text.parent_path();
    return text;
}

int kindBelow(int parentKind, const std::string& name)
{
    // The length check refuses a bare "+" or "@", so the base name cut from it later is not empty.
    if (parentKind == kRuClassDir || name.size() < 2)
        return kRuNoDir;
    if (name[0] == '+')
        return kRuPackageDir;
    if (name[0] == '@')
        return kRuClassDir;
    return kRuNoDir;
}

// The canonical forms seen keep a folder linked back into its own tree from being read forever.
void readChildren(const std::shared_ptr<ruFolderRecord>& folder, const std::shared_ptr<ruFolderRecord>& root,
    std::set<fs::path>& seen)
{
    std::error_code error;
    const fs::path canonical = fs::canonical(folder->path, error);
    // A folder that cannot be resolved, or was already read in this tree, keeps its record but
    // gets no children.
    if (error || !seen.insert(canonical).second)
        return;
    std::vector<std::pair<std::string, int>> found;
    // An error while listing ends the loop but keeps what was found so far.
    for (fs::directory_iterator it(folder->path, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const int kind = kindBelow(folder->kind, name);
        // A separate error code, so one entry that cannot be examined does not stop the listing.
        std::error_code notDir;
        if (kind != kRuNoDir && it->is_directory(notDir))
            found.emplace_back(name, kind);
    }
    // Directory order is unspecified. Sorting whole names also puts "+" folders before "@"
    // folders.
    std::sort(found.begin(), found.end());
    for (const auto& [name, kind] : found) {
        auto child = std::make_shared<ruFolderRecord>();
        child->path = (fs::path(folder->path) / name).string();
        child->baseName = name.substr(1);
        child->kind = kind;
        child->parent = folder;
        child->root = root;
        folder->children.push_back(child);
        readChildren(child, root, seen);
    }
}

void collect(const std::shared_ptr<ruFolderRecord>& folder, std::vector<std::shared_ptr<ruFolderRecord>>& out)
{
    out.push_back(folder);
    for (const auto& child : folder->children)
        collect(child, out);
}

} // namespace

const std::shared_ptr<ruPathState>& environmentStatePointer()
{
    // Never deleted, so the records remain usable while static objects are destroyed at exit.
    static const auto* state = new std::shared_ptr<ruPathState>([] {
        auto made = std::make_shared<ruPathState>();
        std::error_code error;
        // normalPath must not be used here: it asks for the environment state, which would
        // re-enter this initialization.
        made->cwd = readTree(withoutTrailingSeparator(fs::current_path(error).lexically_normal()));
        return made;
    }());
    return *state;
}

ruPathState& environmentState()
{
    return *environmentStatePointer();
}

const ruFolderRecord* validRecord(const ruDir& folder)
{
    const auto& record = ruAccess::record(folder);
    return record && record->valid ? record.get() : nullptr;
}

fs::path normalPath(const fs::path& text)
{
    fs::path full = text;
    if (full.is_relative()) {
        const auto& cwd = environmentState().cwd;
        // With current folder /w, "../a/./b/" becomes "/a/b". The work is on text only, so links
        // are not resolved.
        full = fs::path(cwd ? cwd->path : "/") / text;
    }
    return withoutTrailingSeparator(full.lexically_normal());
}

std::shared_ptr<ruFolderRecord> readTree(const fs::path& folder)
{
    auto root = std::make_shared<ruFolderRecord>();
    root->path = folder.string();
    root->baseName = folder.filename().string();
    root->kind = kRuOrdinaryDir;
    // The root names itself, so asking for the root works alike on every record; the pointer is
    // weak, or the record would keep itself alive.
    root->root = root;
    std::set<fs::path> seen;
    readChildren(root, root, seen);
    return root;
}

std::vector<std::shared_ptr<ruFolderRecord>> foldersOf(const std::shared_ptr<ruFolderRecord>& root)
{
    std::vector<std::shared_ptr<ruFolderRecord>> out;
    collect(root, out);
    return out;
}

void invalidate(const std::shared_ptr<ruFolderRecord>& root)
{
    for (const auto& folder : foldersOf(root))
        folder->valid = false;
}

std::shared_ptr<ruFolderRecord> childOf(const ruFolderRecord& folder, int kind, const std::string& name)
{
    for (const auto& child : folder.children) {
        // Kind is part of the key because "+x" and "@x" both have the base name "x".
        if (child->kind == kind && child->baseName == name)
            return child;
    }
    return nullptr;
}

std::vector<std::shared_ptr<ruFolderRecord>> searchRoots(const ruPathState& state)
{
    std::vector<std::shared_ptr<ruFolderRecord>> roots;
    if (state.cwd)
        roots.push_back(state.cwd);
    // An entry that is also the current folder appears twice here; walks that must give it once
    // skip it themselves.
    roots.insert(roots.end(), state.entries.begin(), state.entries.end());
    return roots;
}

bool sameLetters(const std::string& a, const std::string& b)
{
    // Sizes are compared first because std::equal reads as many characters from b as a has. The
    // casts matter because tolower is undefined for negative values other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace rulo
