// Search-path stand-in: finding class-definition files on the path.
#pragma once

#include <cstddef>

class ruDir;
class ruPath;

// The host's test of whether a file defines a class.
using ruIsClassFcn = bool (*)(const char* path);
// Installs the test every class-file question asks; null removes it, and then no file counts.
void ruSetIsClassFcn(ruIsClassFcn test);

// The class file of a plain or dotted name ("pkg.sub.C"): the current folder, then the entries
// in order; in each, inside the package folders of the name, "@C/C<ext>" before "C<ext>", the
// extensions (a null-terminated list) in their order. A file counts only when the test says so.
// The first that counts is written with its terminator when it fits in size bytes; a path that
// does not fit is refused (false and the empty text), never cut short.
bool ruGetClassFile(
    const ruPath& path, const char* name, char* buffer, std::size_t size, const char* const* extensions);
bool ruDoesClassFileExist(const ruPath& path, const char* name, const char* const* extensions);
// Whether a file directly in the folder, with the given extension, is a class file.
bool ruIsFileClassdef(const ruDir& folder, const char* path, const char* extension);
