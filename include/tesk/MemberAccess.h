// Access levels of members and classes, the class-list form of member
// access, and the connectivity of a class's instances.
#pragma once

#include <cstdint>
#include <set>

#include <tesk/COSNameID.h>
#include <tesk/Export.h>

namespace tesk {

/// The access level a member carries for one operation (get, set, call,
/// listen, notify, connect). A 32-bit value: anything outside the named
/// levels is legal to hold and grants nobody.
enum MemberAccess : std::int32_t {
    kPublicAccess = 0,
    kProtectedAccess = 1,
    kPrivateAccess = 2,
    /// A set access that only the class's own constructor passes.
    kImmutableAccess = 3,
    /// Only meaningful inside an ExtendedMemberAccess: the listed classes.
    kListedClassesAccess = 4,
    kNoAccess = 5,
};

/// Who may see a class as a whole.
enum ClassAccess : std::int32_t {
    kPublicClassAccess = 0,
    kProtectedClassAccess = 1,
};

/// How instances of a class link into object trees. Values above
/// kCustomConnectivity leave a class without an instance layout.
enum COSConnectivity : std::int32_t {
    kNoConnectivity = 0,
    kListConnectivity = 1,
    kLeafConnectivity = 2,
    kTreeConnectivity = 3,
    /// The class definition supplies its own connector.
    kCustomConnectivity = 4,
};

/// A member access that may name classes instead of a level: with access
/// kListedClassesAccess, code of the granted classes and of their subclasses
/// has access. The sets order name IDs by identity, so they iterate in an
/// order that depends on where the names were interned.
struct TESK_API ExtendedMemberAccess {
    MemberAccess access = kPublicAccess;
    std::set<COSNameID> grantedClasses;
    /// Travels with the value (copied and compared) but is never consulted.
    std::set<COSNameID> otherClasses;

    ExtendedMemberAccess() = default;
    explicit ExtendedMemberAccess(MemberAccess level)
        : access(level)
    {
    }

    /// Equal when the levels match and both sets hold the same names.
    friend bool operator==(const ExtendedMemberAccess&, const ExtendedMemberAccess&) = default;
};

} // namespace tesk
