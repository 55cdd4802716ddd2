// The access gate of property get and set, with its fallback for code of a superclass.
#pragma once

#include <tesk/MemberAccess.h>

namespace tesk {

class COSClass;
class COSClient;
class COSPropInfo;

/// Asks whether code of a superclass may reach a property of an instance of
/// its subclass: the superclass declares a property of the same name that is
/// abstract and exactly protected for the operation the function object
/// tests (get or set).
class CheckSuperclassAccess {
public:
    using AccessOf = MemberAccess (COSPropInfo::*)() const;

    /// False for a null class or property, and when the class has no such
    /// property.
    bool doesSuperclassHaveProtectedAccess(COSClass* callerClass, const COSPropInfo* property) const;
    bool operator()(COSClass* callerClass, const COSPropInfo* property) const
    {
        return doesSuperclassHaveProtectedAccess(callerClass, property);
    }

protected:
    explicit CheckSuperclassAccess(AccessOf access)
        : access_(access)
    {
    }

private:
    AccessOf access_;
};

class CheckSuperclassGetAccess : public CheckSuperclassAccess {
public:
    CheckSuperclassGetAccess();
};

class CheckSuperclassSetAccess : public CheckSuperclassAccess {
public:
    CheckSuperclassSetAccess();
};

enum class PropertyOperation { kGet, kSet };

/// The gate of property get and set: the property's extended access for the
/// operation decides for the client (a null client is the public client)
/// with the name of the member's class (empty without one); a refused
/// client whose class is a superclass of the member's class passes when
/// the superclass fallback does. Never raises; the caller raises the
/// operation's error.
bool isPropertyAccessGranted(
    const COSClient* client, const COSPropInfo* property, COSClass* memberClass, PropertyOperation operation);

/// The fallback alone: the client (a null client is the public client) is
/// code of a superclass of memberClass and that superclass passes its
/// protected-access check for the operation.
bool isGrantedToSuperclassCode(
    const COSClient* client, const COSPropInfo* property, COSClass* memberClass, PropertyOperation operation);

} // namespace tesk
