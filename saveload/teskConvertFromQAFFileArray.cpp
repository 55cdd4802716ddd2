#include <tesk/teskQAFFileArray.h>

#include <stdexcept>

// The saved form's file, records and wrapper are not built yet.
vqArray_tag* teskConvertFromQAFFileArray(const vqArray_tag*, const vqArray_tag**)
{
    throw std::logic_error("teskConvertFromQAFFileArray is not available yet");
}
