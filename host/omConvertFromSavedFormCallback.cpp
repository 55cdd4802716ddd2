#include <tesk/teskQAFFileArray.h>

#include "host/OpaqueInterfaceCallbacks.h"

// The array being loaded into tells the load nothing: the saved form and the wrapper do.
vqArray_tag* tesk::omConvertFromSavedFormCallback(
    vqArray_tag*, const vqArray_tag* saved, const vqArray_tag** wrapper)
{
    return teskConvertFromQAFFileArray(saved, wrapper);
}
