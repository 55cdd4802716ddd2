// isOutOfMemory: tells running out of memory apart from the other user errors.
#pragma once

#include <fl/except.h>
#include <tesk/COSMsgException.h>
#include <vq/vqError.h>

namespace tesk {

/// Whether the error is running out of memory, the library's or the array library's: code that
/// turns the errors of an attempt into a quiet "no" lets this one pass, for it says nothing of
/// the answer.
inline bool isOutOfMemory(const fl::except::IUserException& error)
{
    return dynamic_cast<const COSOutOfMemoryException*>(&error) || error.GetID() == vq::kErrOutOfMemory;
}

} // namespace tesk
