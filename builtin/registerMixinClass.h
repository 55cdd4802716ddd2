// registerMixinClass: enters a built-in mixin class in the package of the mixin classes, once.
#pragma once

namespace tesk {

class COSClassInfo;

/// The first call for the flag sets it and enters the class that makeInfo describes in
/// "dovrik.mixin"; later calls do nothing. Without the package nothing is entered and the
/// definition is not made. True when the class was entered by this call.
bool registerMixinClass(bool& registered, COSClassInfo* (*makeInfo)());

} // namespace tesk
