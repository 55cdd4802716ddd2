#include <tesk/teskQAFFileArray.h>

#include <stdexcept>

// The saved form's file, records and wrapper are not built yet.
vqArray_tag* teskConvertToQAFFileArray(const vqArray_tag*, vqArray_tag**)
{
    throw std::logic_error("teskConvertToQAFFileArray is not available yet");
}
