// What reading the function files of class folders shares: the search's owner, a file's
// function name, and the folder a class file lies in.
#pragma once

#include <memory>

#include <tesk/COSNameID.h>

#include "rulo/ruDir.h"
#include "rulo/ruDirSearch.h"

class Mlm_DOVRIK_fn;

namespace tesk {

struct DirSearchRelease {
    void operator()(ruDirSearch_tag* search) const { ruDestroySearch(search); }
};
/// Releases the search on every way out.
using DirSearchPtr = std::unique_ptr<ruDirSearch_tag, DirSearchRelease>;

/// The name ID of a function file: its name cut at its first "."; the empty name ID for a file
/// whose name starts with one.
COSNameID functionFileName(const char* fileName);

/// The folder of a module's file as the dispatcher's path context reports it; no folder without
/// a dispatcher, a module or a file reached through the path.
ruDir classFileFolder(const Mlm_DOVRIK_fn* module);

} // namespace tesk
