#include <tesk/omObjectArray.h>

#include <stdexcept>

// Object arrays arrive with the host interface's object-array kind.
vqArray_tag* omCreateScalarArray(tesk::COSInterface*)
{
    throw std::logic_error("omCreateScalarArray is not available yet");
}
