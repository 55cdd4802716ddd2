// Class arrays: the value that stands for a class itself in an expression.
#include <fl/except.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include <memory>

#include "classes/OpaqueClassMetaData.h"
#include "foundation/OutOfMemory.h"
#include "foundation/isOutOfMemory.h"
#include "host/OpaqueInterfaceCallbacks.h"

namespace tesk {

namespace {

// Asking quietly: the name is tried as a class without its class file being read, so that an
// expression can fall back to other meanings of the name; an error of the attempt only warns,
// but running out of memory is no answer about the name and passes on.
vqArray_tag* omCreateClassArrayImpl(const char* name)
{
    vq::TemporaryScope temporaries;
    vqArray_tag* classArray = nullptr;
    try {
        if (omIsTESKClass(name, false)) {
            auto metaData = translateOutOfMemory(
                [&] { return std::make_unique<OpaqueClassMetaData>(COSNameID(name)); });
            classArray = omCreateOpaqueMetaDataArray(metaData.get());
            metaData.release();
        }
    } catch (const fl::except::IUserException& error) {
        if (isOutOfMemory(error))
            throw;
        vqWarningMsgIdAndTxt(error.GetID().c_str(), "%s", error.GetMessageTxt().c_str());
        classArray = nullptr;
    }
    temporaries.leave(classArray);
    return classArray;
}

} // namespace

vqArray_tag* omCreateClassArray(const char* name)
{
    return omCreateClassArrayImpl(name);
}

vqArray_tag* omCreateClassArrayCallback(const char* name)
{
    return omCreateClassArrayImpl(name);
}

} // namespace tesk
