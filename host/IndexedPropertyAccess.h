// The access check of dot-indexing reads and writes.
#pragma once

#include "objects/CheckSuperclassAccess.h"

namespace tesk {

class COSClassI;
class COSClient;
class COSPropInfo;

/// Whether the client (not null) may get (set) the property. A class's property is checked as the
/// object layer checks it, with the superclass fallback; a dynamic property (no defining class)
/// by its access for the target's class alone. Never raises.
bool isIndexedAccessGranted(const COSClient* client, const COSPropInfo* description, COSClassI* definingClass,
    COSClassI* targetClass, PropertyOperation operation);

} // namespace tesk
