// teskGetMetaClassFromName: the meta.class object of a class, by name, for the language.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// A 1-by-1 meta.class array of the class's meta object when the name is a
/// class of this system; the class is made ready for use first. Otherwise a
/// 0-by-0 meta.class array. Errors of building the class pass on.
TESK_API vqArray_tag* teskGetMetaClassFromName(const char* name);
