// Finding the function a method of a file-defined class is bound to.
#pragma once

class Mfh_DOVRIK_fn;

namespace tesk {

class COSClassI;

/// The lookup environment's answer for a class defined by a class file; null for any other class.
Mfh_DOVRIK_fn* getMethodFromNameAndContext(COSClassI* classObject, const char* name, bool external);

} // namespace tesk
