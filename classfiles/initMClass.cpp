#include "classfiles/initMClass.h"

#include <stdexcept>

namespace tesk {

void initMClass(COSGenericClass*, COSClass*, const COSClient*)
{
    // Class files are only recorded so far: a class built from one must not look complete.
    throw std::logic_error("initMClass is not available yet");
}

} // namespace tesk
