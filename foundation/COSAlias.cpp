/*
 * Accepts aliases for packages, classes, properties, methods and events and does nothing with
 * them.
 */
#include <tesk/COSAlias.h>

namespace tesk {

void COSAlias::package(COSNameID, COSNameID) { }
void COSAlias::cls(COSNameID, COSNameID) { }
void COSAlias::prop(COSNameID, COSNameID, COSNameID) { }
void COSAlias::method(COSNameID, COSNameID, COSNameID) { }
void COSAlias::event(COSNameID, COSNameID, COSNameID) { }

} // namespace tesk
