#include <tesk/teskConvertArrayToExternal.h>

#include <stdexcept>

// The walk over cells and structs that turns references external is not built yet.
vqArray_tag* teskConvertArrayToExternal(const vqArray_tag*)
{
    throw std::logic_error("teskConvertArrayToExternal is not available yet");
}
