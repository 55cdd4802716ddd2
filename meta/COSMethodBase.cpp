/*
 * Gives built-in methods their signature and the way from a call's first input to the C++ object
 * behind it. The constructor puts the object ahead of the declared inputs, and requireObject
 * relies on that position when it reads a call's inputs.
 */
#include "meta/COSMethodBase.h"

#include <string>
#include <utility>

#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/OutOfMemory.h"

namespace tesk {

namespace {

// The class's scalar type; a class without a name has the bare "scalar".
COSNameID scalarTypeOf(const COSNameID& classID)
{
    const char* className = classID.getText();
    if (!className || !*className)
        return COSNameID("scalar");
    const std::string name = translateOutOfMemory([&] { return std::string(className) + " scalar"; });
    return COSNameID(name.c_str());
}

} // namespace

COSMethodBase::COSMethodBase(COSNameID classID, COSNameID name, MemberAccess access, const char* description,
    int outputCount, const char* const* outputTypes, int inputCount, const char* const* inputTypes)
    : classID_(std::move(classID))
    , name_(std::move(name))
    , access_(access)
    , description_(description)
    , signature_(COSMethodSignature::createMethodSignature())
{
    // Two declared inputs thus give a signature of three. The member is read here because the
    // parameter classID has already been moved from.
    signature_->addInput(scalarTypeOf(classID_));
    for (int i = 0; i < outputCount; ++i)
        signature_->addOutput(COSNameID(outputTypes[i]));
    for (int i = 0; i < inputCount; ++i)
        signature_->addInput(COSNameID(inputTypes[i]));
}

COSMethodBase::~COSMethodBase() = default;

void* COSMethodBase::getObject(COSValue value) const
{
    return teskGetScalarObjectValue(classID_, value);
}

void* COSMethodBase::requireObject(int inputCount, const COSValue* inputs) const
{
    // Checked first, since a call without inputs has no element 0 to read.
    if (inputCount < 1)
        matrix::detail::error_minrhs();
    void* object = getObject(inputs[0]);
    // getObject passes a null result on; here it becomes an exception, so callers can use the
    // returned pointer without testing it.
    if (!object)
        throwError<InvalidHandleMsgException>();
    return object;
}

} // namespace tesk
