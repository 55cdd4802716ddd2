// Clearing a package: its sub-packages, classes and functions.
#pragma once

#include "classes/Forward.h"
#include "foundation/Forward.h"

namespace tesk {

/// Clears each sub-package the same way and destroys those not in use,
/// destroys the package's classes that have no instances left, and removes
/// and destroys its functions that are not in use. The package itself stays.
/// Answers whether anything was destroyed or removed. warn asks for a warning
/// about each class of the package itself that had to stay for its objects,
/// unless it is locked or has loaded subclasses.
bool omClearAndRemovePackage(COSPackageI* package, bool warn);

/// Whether a built class other than cls derives from it. Classes not built
/// yet have no superclasses entered and are not built for the question.
bool hasLoadedSubclass(COSClassI* cls);

} // namespace tesk
