// The access predicates that decide which members the class listings show.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>

namespace tesk {

class COSClient;
class COSEventInfo;
class COSPropInfo;

/// Whether the client may read the property behind a meta-property object
/// of the class className: false for an object that is no property; when
/// listing, false for a hidden or grandfathered property whatever the
/// client; true by the property's extended get access; else only for code
/// of a superclass of the defining class whose own abstract protected
/// declaration of the name lets it read. A null client is the public client.
bool propIsGettable(
    const COSClient* client, const COSNameID& className, const COSInterfacePtr& property, bool listing);

/// Whether the client may see the property among those it can set: false
/// for none, a hidden or a grandfathered one; else by the property's
/// extended set access. A null client is the public client.
bool propIsSetDisplayable(const COSClient* client, const COSNameID& className, const COSPropInfo* property);

/// Whether the client may listen to an event of the class className: a
/// visible event whose extended listen access the client passes.
bool eventIsAccessible(const COSClient* client, const COSNameID& className, const COSEventInfo* event);

} // namespace tesk
