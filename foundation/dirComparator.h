// dirComparator: the search order of a package's folders.
#pragma once

#include <vector>

#include <rulo/ruDir.h>

namespace tesk {

/// Whether a comes before b on the path: a valid folder before one no longer
/// valid, a folder of the path before one of another path, then the folder
/// the path reaches first. Folders equal in these stay unordered.
bool dirComparator(const ruDir& a, const ruDir& b, const ruPath& path);

/// Sorts the folders in that order; equal folders keep their order.
void sortFolders(std::vector<ruDir>& folders, const ruPath& path);

} // namespace tesk
