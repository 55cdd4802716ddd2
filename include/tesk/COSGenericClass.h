// COSGenericClass: a class definition built by calls, and its factory.
#pragma once

#include <tesk/COSClassInfo.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>
#include <tesk/MemberAccess.h>

namespace tesk {

class COSClass;
class COSClient;

/// A class definition whose attributes a supplier sets by calls and whose
/// members its initialiser adds to the class object when the class is built.
class TESK_API COSGenericClass : public COSClassInfo {
public:
    /// Adds the class's members through the class object; it receives the
    /// description, the class being built and the class's own client.
    using Initializer = void (*)(COSGenericClass* description, COSClass* cls, const COSClient* client);

    /// Makes the description of the class of that dotted name and registers
    /// it, which creates the class object (in the package that the part
    /// before the last "." names, or among the package-less classes). The
    /// class object owns the description from then on. A package part that
    /// names no package raises ClassNotOnPathMsgException and registers
    /// nothing. A null initialiser adds no members.
    static COSGenericClass* createNewGenericClass(COSString name, Initializer initializer);

    // A null text gives no description.
    virtual void setDescription(const char* text) = 0;
    virtual void setDetailedDescription(const char* text) = 0;
    virtual void setHidden(bool hidden) = 0;
    virtual void setAbstract(bool isAbstract) = 0;
    virtual void setSealed(bool sealed) = 0;
    virtual void setConstructedOnLoad(bool constructedOnLoad) = 0;
    virtual void setConnectAccess(MemberAccess access) = 0;
    virtual void setConnectivity(COSConnectivity connectivity) = 0;
    virtual void setHandleClass(bool handle) = 0;
    /// From the first call on, isHandleCompatible answers this value rather
    /// than following isHandleClass.
    virtual void setHandleCompatible(bool compatible) = 0;
    virtual void setEnumeration(bool enumeration) = 0;
    virtual void setPropertyTruncationAllowed(bool allowed) = 0;
    virtual void setPropertiesCaseInsensitive(bool insensitive) = 0;
    /// Entries keep the order of the calls; an exact entry admits only that
    /// class, any other entry the class and its subclasses.
    virtual void addLegalContainedClass(COSNameID classID, bool exact) = 0;
    virtual void addLegalContainerClass(COSNameID classID, bool exact) = 0;
};

} // namespace tesk
