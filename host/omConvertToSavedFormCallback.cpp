#include <tesk/teskQAFFileArray.h>

#include "host/OpaqueInterfaceCallbacks.h"

vqArray_tag* tesk::omConvertToSavedFormCallback(const vqArray_tag* array, vqArray_tag** wrapper)
{
    return teskConvertToQAFFileArray(array, wrapper);
}
