#include "display/DisplayMI.h"

#include <memory>

#include <tesk/COSMethodSignature.h>

namespace tesk {

namespace {

COSMethodSignature* oneAnyInput()
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    signature->addInput(COSNameID("any"));
    return signature.release();
}

} // namespace

DispMI::DispMI(COSClassI* cls)
    : DefaultMethodBase(cls, oneAnyInput())
{
}

DisplayMI::DisplayMI(COSClassI* cls)
    : DefaultMethodBase(cls, oneAnyInput())
{
}

// The object display itself (headers, property listings, pages of
// enumerations) is not part of the library yet; until it is, both methods
// show nothing and return no output.

void DispMI::invoke(const COSClient*, int& outputCount, COSValue*, int, const COSValue*) const
{
    outputCount = 0;
}

void DisplayMI::invoke(const COSClient*, int& outputCount, COSValue*, int, const COSValue*) const
{
    outputCount = 0;
}

} // namespace tesk
