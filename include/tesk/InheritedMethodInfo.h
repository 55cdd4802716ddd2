// Marker bases of method descriptions that the method table treats apart.
#pragma once

#include <tesk/COSMethodInfo.h>

namespace tesk {

/// An implicit method every class inherits; it yields to a real definition.
class InheritedMethodInfo : public COSMethodInfo { };

/// A definition that stands in for one not known yet; overriding it does not
/// have to keep its access.
class PlaceholderMethodInfo : public COSMethodInfo { };

} // namespace tesk
