#include <tesk/COSPropInfo.h>

#include <fl/except.h>
#include <tesk/COSDataType.h>
#include <vq/vq.h>

#include "foundation/MatrixEnum.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

namespace {

COSDataType* typeOf(const COSDataTypePtr& dataType)
{
    return COSDataTypePtrHelper().getObject(dataType);
}

} // namespace

COSPropInfo::~COSPropInfo() = default;

ExtendedMemberAccess COSPropInfo::getExtendedGetAccess() const
{
    return ExtendedMemberAccess(getMemberGetAccess());
}

ExtendedMemberAccess COSPropInfo::getExtendedSetAccess() const
{
    return ExtendedMemberAccess(getMemberSetAccess());
}

const ExtendedMemberAccess& COSPropInfo::readExtendedGetAccess(ExtendedMemberAccess& scratch) const
{
    scratch = getExtendedGetAccess();
    return scratch;
}

const ExtendedMemberAccess& COSPropInfo::readExtendedSetAccess(ExtendedMemberAccess& scratch) const
{
    scratch = getExtendedSetAccess();
    return scratch;
}

COSPropInfo* COSPropInfo::getGrandfatheredProp(double)
{
    return this;
}

bool COSPropInfo::canContainInterfaces()
{
    if (isDependent() || isStatic())
        return false;
    COSDataType* type = typeOf(getDataType());
    return type && type->canContainInterfaces();
}

Enumeration<COSInterface*> COSPropInfo::getInterfaces(const COSClient*, COSInterface* object)
{
    if (isDependent())
        return {};
    try {
        vq::TemporaryScope temporaries;
        const COSValue value = getValue(object);
        const COSDataTypePtr dataType = getDataType();
        COSDataType* type = typeOf(dataType);
        if (!type)
            return {};
        Enumeration<COSInterface*> objects = type->getInterfaces(value);
        // The enumeration may read the value later: a value made for this
        // call survives into the caller's context.
        temporaries.leave(type->isDOVRIKArrayType() ? pointerValue<vqArray_tag*>(value) : nullptr);
        return objects;
    } catch (const fl::except::IUserException&) {
        return {};
    }
}

Enumeration<vqArray_tag*> COSPropInfo::getDVArrays(const COSClient*, COSInterface* object)
{
    if (isDependent())
        return {};
    const COSDataTypePtr dataType = getDataType();
    COSDataType* type = typeOf(dataType);
    if (!type || !type->isDOVRIKArrayType())
        return {};
    try {
        vq::TemporaryScope temporaries;
        vqArray_tag* array = pointerValue<vqArray_tag*>(getValue(object));
        if (!isMatrixArray(array))
            return {};
        // The caller walks the array after this returns, so a temporary
        // made for this call must outlive its context.
        temporaries.leave(array);
        return Enumeration<vqArray_tag*>(new MatrixEnum(array));
    } catch (const fl::except::IUserException&) {
        return {};
    }
}

COSPropInfo* COSPropInfoPtrHelper::getObject(const COSInterfacePtr& p) const
{
    return cosiToProp(p);
}

} // namespace tesk
