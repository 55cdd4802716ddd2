#include "meta/ClassMethodArgsBase.h"

#include <cstddef>
#include <utility>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"
#include "meta/PropertyRows.h"

namespace tesk {

namespace {

COSDataTypePtr anyType()
{
    COSDataTypePtr type(COSTypeRepository::getType(COSNameID("any")));
    if (!type)
        throwError<InvalidTypeMsgException>("any");
    return type;
}

} // namespace

ClassMethodArgsBase::ClassMethodArgsBase(COSNameID classID, const char* name, bool visible)
    : COSPropT(std::move(classID), COSNameID(name), anyType(), kPublicAccess, kPrivateAccess,
        visible ? rowWords::kAttribute : rowWords::kHidden, nullptr)
{
}

ClassMethodArgsBase::~ClassMethodArgsBase() = default;

void ClassMethodArgsBase::releaseValue(COSInterface*, COSValue value)
{
    vqDestroyArray(pointerValue<vqArray_tag*>(value));
}

template <class Element>
COSValue ClassMethodArgsBase::cellOf(COSInterface* object, const Side<Element>& side) const
{
    const auto* method = static_cast<const COSMethodInfo*>(requireData(object));
    // A method without a signature takes and gives nothing.
    const COSMethodSignature* signature = method->getMethodSignature();
    const int count = signature ? (signature->*side.count)() : 0;
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    vqArray_tag* cell = vqCreateCellMatrix(n, 1);
    OnFailure dropCell([cell] { vqDestroyArray(cell); });
    if (n > 0) {
        // An empty enumeration raises ENoElements at its first element.
        Element elements = (signature->*side.elements)();
        for (std::size_t i = 0; i < n; ++i)
            vqSetCell(cell, i, vqCreateString(elements.nextElement().getText()));
    }
    return COSValue(cell);
}

COSValue ClassInputNamesProperty::getValue(COSInterface* object)
{
    return cellOf(object,
        Side<Enumeration<COSString>> {
            &COSMethodSignature::getNumberOfInputs, &COSMethodSignature::getInputNames });
}

COSValue ClassInputTypesProperty::getValue(COSInterface* object)
{
    return cellOf(object,
        Side<Enumeration<COSNameID>> {
            &COSMethodSignature::getNumberOfInputs, &COSMethodSignature::getInputTypes });
}

COSValue ClassOutputNamesProperty::getValue(COSInterface* object)
{
    return cellOf(object,
        Side<Enumeration<COSString>> {
            &COSMethodSignature::getNumberOfOutputs, &COSMethodSignature::getOutputNames });
}

COSValue ClassOutputTypesProperty::getValue(COSInterface* object)
{
    return cellOf(object,
        Side<Enumeration<COSNameID>> {
            &COSMethodSignature::getNumberOfOutputs, &COSMethodSignature::getOutputTypes });
}

} // namespace tesk
