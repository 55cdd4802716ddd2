#include "foundation/COSGenericMethodI.h"

#include <tesk/COSMethodSignature.h>

namespace tesk {

COSMethodInfo::~COSMethodInfo() = default;

ExtendedMemberAccess COSMethodInfo::getExtendedAccess() const
{
    return ExtendedMemberAccess(getMemberAccess());
}

COSMethodImpl::~COSMethodImpl() = default;

COSGenericMethod* COSGenericMethod::createNewGenericMethod(
    COSString name, COSMethodSignature* signature, COSMethodImpl* implementation)
{
    return new COSGenericMethodI(std::move(name), signature, implementation);
}

COSGenericMethodI::COSGenericMethodI(
    COSString name, COSMethodSignature* signature, COSMethodImpl* implementation)
    : texts_(std::move(name))
    , signature_(signature)
    , implementation_(implementation)
{
}

COSGenericMethodI::COSGenericMethodI(COSString name, std::uint8_t kind)
    : COSGenericMethod(kind)
    , texts_(std::move(name))
{
}

COSGenericMethodI::~COSGenericMethodI() = default;

void COSGenericMethodI::invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
    const COSValue* inputs) const
{
    // A method made without code has nothing to give back.
    if (!implementation_) {
        outputCount = 0;
        return;
    }
    implementation_->invoke(client, outputCount, outputs, inputCount, inputs);
}

void COSGenericMethodI::setMethodSignature(COSMethodSignature* signature)
{
    if (signature != signature_.get())
        signature_.reset(signature);
}

} // namespace tesk
