// Search-path stand-in: folders and paths as values, and the questions asked about them.
#pragma once

#include <boost/function.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

struct ruFolderRecord;
struct ruPathState;

// Folder kinds ruGetDirType reports.
inline constexpr int kRuNoDir = 0;
inline constexpr int kRuOrdinaryDir = 1;
inline constexpr int kRuPackageDir = 3;
inline constexpr int kRuClassDir = 4;

// A folder the search path knows, or no folder. Copies name the same folder; a folder stays
// valid while the path entry or current folder it was reached through is there.
class ruDir {
public:
    ruDir() = default;
    ruDir(std::nullptr_t) { }
    ruDir& operator=(std::nullptr_t)
    {
        record_.reset();
        return *this;
    }
    bool operator==(const ruDir&) const = default;

private:
    friend struct ruAccess;
    std::shared_ptr<ruFolderRecord> record_;
};

// A search path, or no path; copies are equal.
class ruPath {
public:
    ruPath() = default;
    ruPath(std::nullptr_t) { }
    ruPath& operator=(std::nullptr_t)
    {
        state_.reset();
        return *this;
    }
    bool operator==(const ruPath&) const = default;

private:
    friend struct ruAccess;
    std::shared_ptr<ruPathState> state_;
};

// The environment's one search path: the dispatcher hands it out, rusim changes it.
ruPath ruGetEnvironmentPath();
// Moves whenever the path's entries or its current folder change; the dispatcher's path generation.
std::uint32_t ruGetPathChangeCount(const ruPath& path);

bool ruIsDirHandleValid(const ruDir& folder);
// kRuNoDir for no folder and for a folder no longer valid.
int ruGetDirType(const ruDir& folder);
// Writes the folder's path text and its terminator when they fit in size bytes; otherwise writes
// the empty text (when size allows) and answers false, so a long path is never cut short.
bool ruGetDirName(const ruDir& folder, char* buffer, std::size_t size);
// A package or class folder's name without its sign; for a path entry or the current folder its
// last component as written; "" for no folder.
const char* ruGetBaseDirName(const ruDir& folder);
// The folder holding this one; no folder above a path entry or the current folder.
ruDir ruGetParentDir(const ruDir& folder);
// The path entry, or the current folder, that the folder was reached through.
ruDir ruGetPathDir(const ruDir& folder);
ruPath ruGetPathOfDir(const ruDir& folder);
ruDir ruGetCWD(const ruPath& path);
// Whether the current folder is also an entry of the path.
bool ruIsCWDOnPath(const ruPath& path);
// Whether the folder is the current folder.
bool ruIsPathDirAlsoCWD(const ruDir& folder);
// The next package (class) folder directly inside folder after previous, in name order; no folder
// or the folder itself as previous gives the first; no folder after the last.
ruDir ruGetPackageDirs(const ruDir& folder, const ruDir& previous);
ruDir ruGetMethodDirs(const ruDir& folder, const ruDir& previous);
// Where a walk over the path's folders starts: no folder.
ruDir ruGetNullDir(const ruPath& path);
// Case mode of ruGetNextMethodClassDir that matches the letters as written; any other matches
// any case.
inline constexpr int kRuClassDirExactCase = 3;
// The next class folder "@className" directly in a root of the environment's path after previous
// (the null folder gives the first), the current folder first, then the entries in order (an
// entry that is the current folder only once); no folder after the last, or when previous is not
// one of them.
ruDir ruGetNextMethodClassDir(const ruDir& previous, const char* className, int caseMode);
// The root of the path searched after previous (no folder gives the first): the current folder,
// then the entries in order, an entry that is the current folder only once; no folder after the
// last, or when previous is not one of them.
ruDir ruGetNextPathDir(const ruPath& path, const ruDir& previous);
// The folder of a folder path text reached through the path (the current folder first), or no
// folder; the dispatcher's path context asks it.
ruDir ruFindDir(const ruPath& path, const char* folderPath);

// Path events: a folder removed, a folder added, a path entry removed.
inline constexpr int kRuDirRemoved = 4;
inline constexpr int kRuDirAdded = 5;
inline constexpr int kRuPathEntryRemoved = 9;
using ruPathCallback = boost::function<void(int event, ruDir folder)>;
// Every registered callback hears every event, in registration order.
void ruRegisterPathInterest(const ruPath& path, ruPathCallback callback);
