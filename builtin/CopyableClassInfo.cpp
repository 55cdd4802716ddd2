#include "builtin/CopyableClassInfo.h"

#include <memory>

#include <tesk/COSClass.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSNameID.h>

#include "builtin/CopyElementMI.h"
#include "builtin/CopyMI.h"

namespace tesk {

namespace {

/// One input and one output, both of the type.
std::unique_ptr<COSMethodSignature> makeSignature(const char* type)
{
    std::unique_ptr<COSMethodSignature> signature(COSMethodSignature::createMethodSignature());
    signature->addInput(COSNameID(type));
    signature->addOutput(COSNameID(type));
    return signature;
}

} // namespace

CopyableClassInfo::~CopyableClassInfo() = default;

void CopyableClassInfo::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    // Each description is the class's from the call on.
    cls->addMethod(new CopyMI(makeSignature("dovrik.mixin.Copyable")));
    cls->addMethod(new CopyElementMI(makeSignature("dovrik.mixin.Copyable scalar")));
}

} // namespace tesk
