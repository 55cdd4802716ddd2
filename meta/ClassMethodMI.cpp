#include "meta/ClassMethodMI.h"

#include <utility>

#include <tesk/COSMethodSignature.h>

namespace tesk {

ClassMethodMI::ClassMethodMI() = default;
ClassMethodMI::~ClassMethodMI() = default;

COSMethodSignature* ClassMethodMI::getMethodSignature() const
{
    if (!signature_) {
        // Kept only once complete: a failure while adding leaves none, and the next request
        // builds it again.
        std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
        addArguments(*signature);
        signature_ = std::move(signature);
    }
    return signature_.get();
}

} // namespace tesk
