// Search-path stand-in: searching one folder for the files of a name.
#pragma once

class ruDir;

// A search in progress; made by ruCreateDirSearchIterator, ended by ruDestroySearch.
struct ruDirSearch_tag;

// Case settings of a search: letters as written, or any case.
inline constexpr int kRuCaseExact = 0;
inline constexpr int kRuCaseAny = 1;

// The files directly in the folder named name followed by one of the extensions (a null-terminated
// list), in the extensions' order; with readCheck only files that can be read. A null name, no
// extensions or a folder no longer valid give a search that finds nothing. Never null.
ruDirSearch_tag* ruCreateDirSearchIterator(const ruDir& folder, const char* name,
    const char* const* extensions, bool readCheck, int caseSensitivity);
// Nonzero while a file is found; fileName (may be null) then points to its name, valid until the
// next call or the search's end.
int ruFindNextFile(ruDirSearch_tag* search, const char** fileName);
void ruDestroySearch(ruDirSearch_tag* search);
