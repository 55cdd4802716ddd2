// The class-file side's answers to folders entering and leaving the search path.
#pragma once

#include <string>

#include "rulo/ruDir.h"

namespace tesk {

/// The dotted name of a package folder, written into name, and its number of package levels;
/// 0 with name empty when the folder is no package folder.
int getPackageNameFromDir(const ruDir& folder, std::string& name);

/// A package folder added (or found in the current folder): its package gains the folder, a
/// top-level package is made when needed.
void createPackageFcn(ruDir folder);
/// A folder added: a class folder of a loaded class-file class resets the class or counts the
/// folder.
void addClassFcn(ruDir folder);
/// A package folder removed: the package loses the folder and what it defined; packages left
/// without folders and contents go.
void removePackageFcn(ruDir folder);
/// A folder removed: the classes whose files it held are destroyed or reset.
void removeClassFcn(ruDir folder);
/// A path entry removed: packages drop the folders reached through it; nothing while the
/// context is terminating.
void removePathFcn(ruDir folder);

} // namespace tesk
