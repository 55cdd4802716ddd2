// COSTypeRepositoryI: the tables of types and conversions, and the list of global types.
#include "types/COSTypeRepositoryI.h"

#include <tesk/COSDataType.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSTypeConversion.h>

#include "classes/COSClassI.h"
#include "classes/COSInterfaceLayouts.h"
#include "foundation/COSContextI.h"
#include "foundation/SchemaClassIDs.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

/// The class object of a meta-class; start-up has made them all.
COSClassI& schemaClass(const COSNameID& classID)
{
    // The meta-classes exist once the context is up, but one whose first
    // build failed has been taken out of its package.
    COSClassI* cls = COSClassI::igetClass(classID, false);
    if (!cls)
        throwError<InvalidClassMsgException>(classID.getText());
    return *cls;
}

const COSClient* typeListClient()
{
    return schemaClass(getSchemaTypeListClassID()).getClient();
}

} // namespace

COSTypeConversion::~COSTypeConversion() = default;

COSTypeRepositoryI::COSTypeRepositoryI()
    : types_(kTypeBucketCount, nullptr)
    , conversions_(kConversionBucketCount, nullptr)
{
}

void COSTypeRepositoryI::createTypeList()
{
    if (listCreated_)
        return;
    // Made directly rather than constructed: a bare tree node of the class,
    // with no links and no data.
    typeList_ = COSInterfacePtr(
        new COSInterfaceSingleData<COSInterfaceIT>(&schemaClass(getSchemaTypeListClassID())));
    typeListObject_ = typeList_;
    listCreated_ = true;
}

COSInterfacePtr COSTypeRepositoryI::createTypeObject(COSDataType* type)
{
    COSClassI& typeClass = schemaClass(getSchemaTypeClassID());
    COSInterfacePtr object = typeClass.getInstanceInterface();
    typeClass.allocateInstance(object);
    object->setData(typeClass.getClassID(), type);
    COSInterfaceI::markAllocated(object);
    return object;
}

void COSTypeRepositoryI::addType(COSDataType* type)
{
    COSContextI::noteTypeChange();
    if (!type)
        throwError<InvalidTypeMsgException>("");
    createTypeList();
    const COSNameID name(type->getName());
    if (types_.get(name))
        throwError<TypeRedefinedMsgException>(type->getName());

    const COSInterfacePtr object = createTypeObject(type);
    try {
        typeListObject_->addChild(typeListClient(), object);
        try {
            types_[name] = object;
        } catch (...) {
            typeListObject_->removeChild(typeListClient(), object);
            throw;
        }
    } catch (...) {
        // The half-made object must not take the caller's type with it.
        object->setData(getSchemaTypeClassID(), nullptr);
        throw;
    }
}

void COSTypeRepositoryI::removeType(const COSNameID& name)
{
    COSContextI::noteTypeChange();
    COSInterface* object = types_.get(name);
    if (!object)
        return;
    // Held here so that the object, which only its place in the list keeps,
    // goes when it is detached and not while the entry is being dropped.
    const COSInterfacePtr held(object);
    types_.remove(name);
    typeListObject_->removeChild(typeListClient(), held);
}

COSIterator COSTypeRepositoryI::getTypes()
{
    createTypeList();
    return COSIterator::childrenOf(typeListObject_);
}

void COSTypeRepositoryI::addConversion(
    const COSNameID& first, const COSNameID& second, COSTypeConversion* conversion)
{
    COSContextI::noteTypeChange();
    conversions_[TypePair(first, second)] = conversion;
}

COSTypeConversion* COSTypeRepositoryI::getConversion(const COSNameID& first, const COSNameID& second) const
{
    return conversions_.get(TypePair(first, second));
}

void COSTypeRepositoryI::removeConversion(const COSNameID& first, const COSNameID& second)
{
    COSContextI::noteTypeChange();
    conversions_.remove(TypePair(first, second));
}

COSTypeRepositoryI* igetThreadTypeRepository()
{
    return &COSContextI::igetThreadContext()->getTypeRepository();
}

} // namespace tesk
