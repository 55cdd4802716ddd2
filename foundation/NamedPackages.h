// The packages the library names itself, made on first use.
#pragma once

#include "foundation/Forward.h"

namespace tesk {

/// The top-level package of that name, made with a NamedPackageInfo when
/// there is none.
COSPackageI* getGlobalPackage(const char* name);
/// The sub-package of that simple name under parent, made with a
/// NamedPackageInfo when there is none; null for a null parent.
COSPackageI* getSubPackage(COSPackageI* parent, const char* name);
/// The package "dovrik.mixin" of the mixin classes.
COSPackageI* getDovrikMixinPackage();

} // namespace tesk
