// COSClient: the identity of the code on whose behalf a member is used, and
// the rule that decides which access levels it passes.
#pragma once

#include <utility>

#include <tesk/COSNameID.h>
#include <tesk/Export.h>
#include <tesk/MemberAccess.h>

namespace tesk {

/// The class whose code is running (empty for the two standard clients)
/// and whether the caller is the library itself. Clients are passed as
/// pointers to constant clients; where the constructor client matters they
/// are told apart by address, so two clients of one class are not the same.
class TESK_API COSClient {
public:
    COSClient() = default;
    COSClient(COSNameID classID, bool systemClient)
        : classID_(std::move(classID))
        , system_(systemClient)
    {
    }

    const COSNameID& getClassID() const { return classID_; }
    bool isSystemClient() const { return system_; }

    /// True when this very object is the constructor client of the loaded
    /// class it names (a client with the same contents is not). Never loads.
    bool isConstructor() const;
    /// True when the loaded class this client names derives from classID.
    /// Never loads; a standard client has no class and is no subclass.
    bool isSubclass(const COSNameID& classID) const;

    /// Whether this client may use a member of the class classID that
    /// carries the given level: public always; protected for the system
    /// client, the class's own code and its subclasses; private for the
    /// system client and the class's own code; immutable only for the
    /// class's constructor client; every other value never.
    bool doesClientHaveAccess(const COSNameID& classID, MemberAccess access) const;
    /// The same for an access that may list classes: the listed-classes
    /// form grants exactly the subclasses of the listed classes (the system
    /// flag does not help); any other level is the plain rule.
    bool doesClientHaveAccess(const ExtendedMemberAccess& access, const COSNameID& classID) const;

private:
    /// A client's own class: a standard client, whose class ID is empty,
    /// owns no class, not even one whose name is unknown.
    bool isOwnClass(const COSNameID& classID) const { return !classID_.isEmpty() && classID_ == classID; }

    COSNameID classID_;
    bool system_ = false;
};

} // namespace tesk

/// The context's client of code outside any class: public access only.
TESK_API const tesk::COSClient* COSGetPublicClient();
/// The context's client of the library itself.
TESK_API const tesk::COSClient* COSGetSystemClient();
/// The client's system flag; false for null.
TESK_API bool COSIsSystemClient(const tesk::COSClient* client);
/// True for the system client and for code of the class classID itself.
TESK_API bool COSIsPrivateClient(const tesk::COSClient* client, const tesk::COSNameID& classID);
/// True for the system client, code of the class classID and of its subclasses.
TESK_API bool COSIsProtectedClient(const tesk::COSClient* client, const tesk::COSNameID& classID);
