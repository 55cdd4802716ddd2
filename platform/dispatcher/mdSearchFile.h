// Finding a file by name on the search path.
#pragma once

#include "rulo/ruDir.h"

#include <string>

// The files <root>/<name><extension> for each root of the path (the current folder, then the
// entries in order) and each extension (ending with null) in order; a name that has an extension
// of its own is looked for as it is. Answers how many were found; the first found's folder and
// full path go to folder and fullPath (either may be null), which are cleared when none is. An
// empty name or one holding a separator finds nothing.
int mdSearchFile(const char* name, const char* const* extensions, const ruPath& path, ruDir* folder,
    std::string* fullPath);
