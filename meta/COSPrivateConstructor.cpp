#include "meta/COSPrivateConstructor.h"

#include <utility>

#include <tesk/COSClass.h>

namespace tesk {

COSPrivateConstructor::COSPrivateConstructor(COSClass* cls, std::unique_ptr<COSMethodSignature> signature)
    : class_(cls)
    , signature_(std::move(signature))
{
}

COSPrivateConstructor::~COSPrivateConstructor() = default;

const char* COSPrivateConstructor::getName() const
{
    return class_->getName();
}

void addPrivateConstructor(COSClass* cls)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    // The block is allocated before the argument is moved from: a failed allocation leaves the
    // signature here to be freed. From the call on the class owns the constructor.
    cls->addMethod(new COSPrivateConstructor(cls, std::move(signature)));
}

} // namespace tesk
