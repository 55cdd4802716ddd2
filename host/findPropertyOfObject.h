// findPropertyOfObject: which property a name means on an object for the calling code.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

namespace tesk {

class COSClassI;
class COSClient;
class COSInterface;
struct PropertyAttributes;

/// The property object the name means on the object of the class. Without a record, or when the
/// record says the name is a superclass's private property, the calling class's own property of
/// that exact name comes first (an abstract one does not count); then the object's property
/// (its class's or a dynamic one); then, on a class allowing truncated or other-case names, one
/// unambiguous inexact match. Empty when none. The client, when null and needed, becomes the
/// current caller, and the caller's variable keeps it for the checks that follow.
COSInterfacePtr findPropertyOfObject(COSInterface* object, COSClassI* objectClass, const COSNameID& name,
    const COSClient*& client, const PropertyAttributes* attributes);

} // namespace tesk
