// The one argument of the class listings: a class name or a value whose class is listed.
#pragma once

#include <string>

struct vqArray_tag;

namespace tesk {

class COSClassI;

/// Puts the class name input 1 gives into name and its class, up to date and built, into cls:
/// a char input names the class (loaded when needed), an object array gives its class, any
/// other value its array class name and no class. Returns 0 when a class was found, 1 when
/// not (cls null). The whole text counts: a long name is never looked up by a prefix.
int checkFcnArg(std::string& name, const vqArray_tag* const* inputs, COSClassI*& cls);

} // namespace tesk
