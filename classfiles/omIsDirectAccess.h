// Whether indexing and compiled code may read or write a class-file property's stored value
// without going through its description.
#pragma once

namespace tesk {

class COSClassI;
class COSPropInfo;

/// True only for a property of a class file whose type is "any", that is not dependent, has no
/// get function and no get listeners, in a class (when given) without custom meta-data.
bool omIsDirectReadAccess(COSPropInfo* property, COSClassI* definingClass);
/// True only for a property of a class file without a set function or set listeners.
bool omIsDirectWriteAccess(COSPropInfo* property, COSClassI* definingClass);

} // namespace tesk
