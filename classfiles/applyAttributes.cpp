// Setting recorded attribute values on the meta object of a class or a member.
#include <tesk/COSClient.h>
#include <tesk/COSDataType.h>
#include <tesk/COSDataTypePtr.h>
#include <tesk/COSInterface.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>

#include "classfiles/AttribValuePairs.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

namespace {

/// The meta object has no attribute of the pair's name; told apart from the errors of the
/// value, which name the member as well.
struct BadAttributeException { };

void applyPair(COSInterfaceI& target, const AVPair& pair, const COSClient* system)
{
    const COSInterfacePtr property = target.getProperty(COSNameID(pair.getName().getText()));
    if (!property)
        throw BadAttributeException();
    const COSPropInfo* description = cosiToProp(property);
    if (!description)
        throw BadAttributeException();

    const COSDataTypePtr typePtr = description->getDataType();
    const COSDataType* type = COSDataTypePtrHelper().getObject(typePtr);
    const COSTypeConversion* conversion
        = type ? COSTypeRepository::getConversion(COSNameID("any"), typePtr.getID()) : nullptr;
    if (!conversion)
        return;

    const COSValue value = conversion->from(COSValue(pair.getValue()));
    const ScopeExit release([&] { type->destroy(value); });
    COSMsgException reason;
    if (!type->isValueValid(value, reason))
        throw reason;
    target.isetDirect(system, property, value);
}

} // namespace

void AVPairList::applyAttributes(COSInterfacePtr metaObject, const char* memberName) const
{
    if (pairs_.empty() || !metaObject || !metaObject->getClass())
        return;
    COSInterfaceI* const target = COSInterfaceI::from(metaObject);
    if (!target)
        return;
    const COSClient* const system = COSGetSystemClient();
    for (const AVPair& pair : pairs_) {
        try {
            applyPair(*target, pair, system);
        } catch (const BadAttributeException&) {
            throwError<BadAttributeMsgException>(pair.getName());
        } catch (const AbstractPropertyException&) {
            throw;
        } catch (const COSOutOfMemoryException&) {
            // Running out of memory says nothing about the value.
            throw;
        } catch (const fl::except::IUserException& error) {
            throwError<BadAttributeValueMsgException>(pair.getName(), memberName, error.GetMessageTxt());
        }
    }
}

} // namespace tesk
