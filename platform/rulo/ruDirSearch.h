// Search-path stand-in: searching one folder for the files of a name, its function files, or a
// package or class folder inside it.
#pragma once

class ruDir;

// A search in progress; made by one of the ruCreate* calls below, ended by ruDestroySearch.
struct ruDirSearch_tag;

// Case settings of a search: letters as written, or any case.
inline constexpr int kRuCaseExact = 0;
inline constexpr int kRuCaseAny = 1;

// The files directly in the folder named name followed by one of the extensions (a null-terminated
// list), in the extensions' order; with readCheck only files that can be read. A name "+x" or "@x"
// instead finds the package or class folder x inside the folder (ruFindNextDir). A null name, no
// extensions for a file search or a folder no longer valid give a search that finds nothing.
// Never null.
ruDirSearch_tag* ruCreateDirSearchIterator(const ruDir& folder, const char* name,
    const char* const* extensions, bool readCheck, int caseSensitivity);
// Without a pattern: every file directly in the folder ending in one of the extensions, in name
// order, one hit per file (f.m and f.p are two). A pattern "+x" or "@x": the package or class
// folder x inside the folder, letters matched exactly. Any other pattern finds nothing. Never null.
ruDirSearch_tag* ruCreateDirSearch(
    const ruDir& folder, const char* pattern, const char* const* extensions, bool readCheck);
// The function files of the folder's "private" sub-folder, as ruCreateDirSearch without a pattern
// gives them for a folder. Never null.
ruDirSearch_tag* ruCreatePrivateSearchIterator(
    const ruDir& folder, const char* const* extensions, bool readCheck);
// Nonzero while a file is found; fileName (may be null) then points to its name without its
// folder, valid until the next call or the search's end.
int ruFindNextFile(ruDirSearch_tag* search, const char** fileName);
// Nonzero while a folder is found; found (may be null) then names it.
int ruFindNextDir(ruDirSearch_tag* search, ruDir* found);
void ruDestroySearch(ruDirSearch_tag* search);
