// The set-access check that a name/value pair makes before it hands a value on.
#pragma once

namespace tesk {

class COSClient;
class COSInterface;
class COSNameID;
class COSPropInfo;

/// Raises SetDeniedMsgException, with the given name and the name of the property's defining
/// class (the object's class for a property without one), unless the client may set the
/// property. Asked for every object: the answer depends on the property object, its class and,
/// for a property without a defining class, the object.
void checkPropValuePairSetAccess(const COSNameID& givenName, COSInterface* object, COSInterface* property,
    const COSPropInfo* description, const COSClient* client);

} // namespace tesk
