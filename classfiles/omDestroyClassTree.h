// Destroying a class together with the classes derived from it, when nothing keeps them.
#pragma once

#include "classes/Forward.h"
#include <tesk/COSInterfacePtr.h>

namespace tesk {

/// Destroys the class and, depth first, every class derived from it; nothing goes when the
/// class is locked, has objects other than those its own values hold, or a subclass stays.
/// True when the class is gone; the accelerator hears of it.
bool omDestroyClassTree(COSClassI* cls);

/// Destroys the class of the meta object with its subclasses or, when that fails, makes a
/// class-file class whose module is not in use look for its definition again.
void removeClassOrResetDefinition(const COSInterfacePtr& metaObject);

} // namespace tesk
