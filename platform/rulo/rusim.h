// Test side of the search-path stand-in: the environment's commands that change the path.
#pragma once

#include <cstdint>
#include <filesystem>

// Identifiers of the errors the commands raise.
inline constexpr const char* kRuErrNotAFolder = "DOVRIK:rulo:notAFolder";
inline constexpr const char* kRuErrNotOnPath = "DOVRIK:rulo:notOnPath";

namespace rusim {

// Appends a folder to the path (a relative one is taken from the current folder), then tells the
// path's callbacks (event 5) about it and its package and class folders, parents first, in name
// order. A folder already on the path is left where it is, and nothing is told.
void addpath(const std::filesystem::path& folder);
// Tells the callbacks (event 4) about the entry's folders in the reverse order, then (event 9) about
// the entry; its folders answer until then, and are invalid after.
void rmpath(const std::filesystem::path& folder);
// Makes a folder the current folder, read afresh; tells nothing. The folders of the old current
// folder become invalid.
void cd(const std::filesystem::path& folder);
// Every command moves the path's change count. A callback's error reaches the command's caller
// after every callback has heard the change.

// Empties the path, forgets its callbacks and the is-class test, and makes the process's current
// folder the current folder again, telling nothing: a clean start for each test.
void reset();

// How many class-file searches (ruGetClassFile) were made since the last reset.
std::uint64_t classFileSearches();

} // namespace rusim
