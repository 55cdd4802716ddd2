// The saved form of object arrays in the environment's data files.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

/// The saved form of an object array; wrapper holds the save's file wrapper
/// (null on the first call of a save, which stores the new one there).
TESK_API vqArray_tag* teskConvertToQAFFileArray(const vqArray_tag* array, vqArray_tag** wrapper);
/// The object array rebuilt from its saved form with the File of the load's
/// wrapper, or for a saved cell the wrapper of a new File read from it.
TESK_API vqArray_tag* teskConvertFromQAFFileArray(const vqArray_tag* array, const vqArray_tag** wrapper);
