#include <tesk/teskConvertArrayToExternal.h>

#include "host/OpaqueInterfaceCallbacks.h"

vqArray_tag* tesk::omConvertArrayToExternalCallback(const vqArray_tag* array)
{
    return teskConvertArrayToExternal(array);
}
