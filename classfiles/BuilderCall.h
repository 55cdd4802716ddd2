// The rule every builder call on a class shares: a class-system error leaves no half-recorded
// class behind.
#pragma once

#include <fl/except.h>
#include <tesk/COSNameID.h>

#include "classes/COSClassI.h"

namespace tesk {

/// Runs the call; when it raises an error of the class system the class is removed and the
/// same error passes on. Other errors pass on with the class kept.
template <class F>
decltype(auto) runBuilderCall(const COSNameID& classID, F&& call)
{
    try {
        return call();
    } catch (const fl::except::IUserException&) {
        COSClassI::removeClass(classID);
        throw;
    }
}

} // namespace tesk
