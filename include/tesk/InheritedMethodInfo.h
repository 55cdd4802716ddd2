// Marker bases of method descriptions that the method table treats apart.
#pragma once

#include <tesk/COSMethodInfo.h>
#include <tesk/Export.h>

namespace tesk {

/// An implicit method every class inherits; it yields to a real definition.
class TESK_API InheritedMethodInfo : public COSMethodInfo {
public:
    InheritedMethodInfo()
        : COSMethodInfo(kInheritedKind)
    {
    }
};

/// A definition that stands in for one not known yet; overriding it does not
/// have to keep its access.
class TESK_API PlaceholderMethodInfo : public COSMethodInfo { };

/// An implicit static method (newarray, empty): a class's own definition, or
/// an inherited one that is not implicit, takes its place.
class TESK_API StandardStaticMethod {
public:
    virtual ~StandardStaticMethod() = default;
};

/// A built-in type's method that enumeration classes do not inherit: it does
/// not keep an enumeration from getting its own implicit method of the name.
class TESK_API NotForEnumeration {
public:
    virtual ~NotForEnumeration() = default;
};

/// A member description that the meta-class layer leaves out of listings.
class TESK_API InvisibleMetaData {
public:
    virtual ~InvisibleMetaData() = default;
};

} // namespace tesk
