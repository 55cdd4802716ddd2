#include "meta/COSPropT.h"

#include <utility>

#include <tesk/COSClass.h>
#include <tesk/COSDataType.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>

#include "classes/COSClassI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

COSPropT::COSPropT(COSNameID classID, COSNameID name, COSDataTypePtr dataType, MemberAccess getAccess,
    MemberAccess setAccess, unsigned flags, const char* description)
    : name_(std::move(name))
    , description_(description)
    , dataType_(std::move(dataType))
    , flags_(flags)
    , getAccess_(getAccess)
    , setAccess_(setAccess)
    , classID_(std::move(classID))
{
    // Without a type there is no default to copy; the default stays 0.
    if (COSDataType* type = COSDataTypePtrHelper().getObject(dataType_))
        factoryDefault_ = type->copyInternal(type->getDefaultValue());
}

COSPropT::~COSPropT()
{
    // The default is the type's internal copy, so it goes back through the
    // internal release: for array types that also turns object references
    // back to external ones. A type already being destroyed cannot take it.
    COSDataType* type = COSDataTypePtrHelper().getObject(dataType_);
    if (!type)
        return;
    try {
        type->destroyInternal(factoryDefault_);
    } catch (...) {
        // A destructor cannot raise; the default is lost, nothing else.
    }
}

bool COSPropT::canContainInterfaces()
{
    if (has(kHoldsNoInterfaces))
        return false;
    COSDataType* type = COSDataTypePtrHelper().getObject(dataType_);
    return type && type->canContainInterfaces();
}

void* COSPropT::dataOf(COSInterface* object) const
{
    return object ? object->getData(classID_) : nullptr;
}

void* COSPropT::requireData(COSInterface* object) const
{
    void* data = dataOf(object);
    if (!data)
        throwError<InvalidHandleMsgException>();
    return data;
}

void COSPropT::refuseSet() const
{
    throwError<SetDeniedMsgException>(getName(), classID_.getText());
}

bool COSPropT::isEditingAllowed(const void* editable, COSInterface* metaObject)
{
    return editable && omIsAttributeSetAllowed(metaObject);
}

const char* COSPropT::definingClassName(COSInterface* metaObject)
{
    // The class holds its ID, so the dictionary keeps the text.
    const COSClassI* cls = cosiClassOfMember(metaObject);
    return cls ? cls->classIDRef().getText() : nullptr;
}

} // namespace tesk
