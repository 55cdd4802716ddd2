#include "display/PropCompareVisitor.h"

#include <tesk/COSDataType.h>
#include <tesk/COSDataTypeCapabilities.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSPropInfo.h>
#include <vq/vq.h>

#include "foundation/COSContextI.h"
#include "foundation/ScopeExit.h"

namespace tesk {

PropCompareVisitor::PropCompareVisitor(COSInterfacePtr first, COSInterfacePtr second, bool nansEqual)
    : first_(std::move(first))
    , second_(std::move(second))
    , nansEqual_(nansEqual)
{
}

PropCompareVisitor::~PropCompareVisitor()
{
    if (comparing_)
        COSContextI::igetThreadContext()->endComparison(first_, partner_);
}

bool PropCompareVisitor::enterComparison()
{
    if (comparing_)
        return partner_ != nullptr;
    partner_ = COSContextI::igetThreadContext()->startComparison(first_, second_);
    comparing_ = true;
    partnerIsSecond_ = partner_ == second_;
    return partner_ != nullptr;
}

void PropCompareVisitor::visit(COSPropInfo* property)
{
    if (!property || property->isDependent() || property->isStatic())
        return;
    const COSDataType* type = COSDataTypePtrHelper().getObject(property->getDataType());
    if (!type)
        return;

    // Each value is handed back in the contexts it was read in, the second first.
    vq::TemporaryScope firstScope;
    COSValue firstValue = property->getValue(first_);
    ScopeExit releaseFirst([&] { property->releaseValue(first_, firstValue); });
    bool equal = false;
    {
        vq::TemporaryScope secondScope;
        COSValue secondValue = property->getValue(second_);
        ScopeExit releaseSecond([&] { property->releaseValue(second_, secondValue); });
        const auto* nans = nansEqual_ ? dynamic_cast<const CompareEqualNans*>(type) : nullptr;
        equal = nans ? nans->isEqualWithEqualNans(firstValue, secondValue)
                     : type->isEqual(firstValue, secondValue);
    }
    if (!equal)
        throw PropNotEqual();
}

} // namespace tesk
