// The class name that a class file's or folder's path gives.
#pragma once

#include <tesk/COSString.h>

namespace tesk {

/// The dotted class name from the "+" package folders of the path and, for a
/// file in an "@" class folder, that folder; otherwise from the last
/// component up to its first ".". Empty when the path names no class (null,
/// or a plain folder). inClassFolder, when given, tells whether an "@" folder
/// was met.
COSString getClassNameFromPath(const char* path, bool* inClassFolder);

} // namespace tesk
