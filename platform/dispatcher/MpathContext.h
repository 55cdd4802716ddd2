// The dispatcher's path context: which folder of the search path holds a file.
#pragma once

#include "rulo/ruDir.h"

class MpathContext {
public:
    // The folder holding the file path, when name is the file's name and the folder was reached
    // through the dispatcher's search path; otherwise no folder.
    ruDir get_dir(const char* name, const char* filePath) const;
};
