// COSGenericProp: a property defined by calls, and the factories of class
// and dynamic properties.
#pragma once

#include <tesk/COSNameID.h>
#include <tesk/COSPropInfo.h>
#include <tesk/COSString.h>
#include <tesk/Export.h>

namespace tesk {

class COSCustomDynamicPropGetSet;

/// A property whose texts, default, accesses and attributes a supplier sets
/// by calls.
class TESK_API COSGenericProp : public COSPropInfo {
public:
    /// A class property of that name whose type is looked up by typeName,
    /// first in the package typePackage names, when first needed. The caller
    /// hands it to a class with addProperty.
    [[nodiscard]] static COSGenericProp* createNewGenericProp(
        COSString name, COSNameID typeName, COSNameID typePackage);
    /// A property of one object, holding the type's default to begin with.
    /// Raises the type errors when the type does not resolve.
    [[nodiscard]] static COSGenericProp* createNewDynamicProp(
        COSString name, COSNameID typeName, COSNameID typePackage);
    /// A property of one object whose values the custom object gets and
    /// sets; the description owns it from the call on. Raises the type
    /// errors when the type does not resolve.
    [[nodiscard]] static COSGenericProp* createNewDynamicProp(
        COSString name, COSCustomDynamicPropGetSet* custom, COSNameID typeName, COSNameID typePackage);

    // A null text gives no description.
    virtual void setDescription(const char* text) = 0;
    virtual void setDetailedDescription(const char* text) = 0;
    /// Keeps the type's internal copy in place of the default held before.
    virtual void setFactoryDefault(COSValue value) = 0;
    /// Refuses immutable with GetAccessSetToImmutableMsgException.
    virtual void setMemberGetAccess(MemberAccess access) = 0;
    /// Refuses immutable as setMemberGetAccess, before anything changes.
    virtual void setExtendedGetAccess(const ExtendedMemberAccess& access) = 0;
    virtual void setMemberSetAccess(MemberAccess access) = 0;
    virtual void setExtendedSetAccess(const ExtendedMemberAccess& access) = 0;
    virtual void setSealed(bool value) = 0;
    virtual void setInitAllowed(bool value) = 0;
    virtual void setDefaultAllowed(bool value) = 0;
    virtual void setResetAllowed(bool value) = 0;
    virtual void setAbstract(bool value) = 0;
    virtual void setTransient(bool value) = 0;
    virtual void setCopyAllowed(bool value) = 0;
    virtual void setListenerGetAllowed(bool value) = 0;
    virtual void setListenerSetAllowed(bool value) = 0;
    virtual void setInspectAllowed(bool value) = 0;
    virtual void setAbortSet(bool value) = 0;
    virtual void setVisible(bool value) = 0;
    virtual void setDependent(bool value) = 0;
    virtual void setStatic(bool value) = 0;
    virtual void setGrandfathered(bool value) = 0;
};

/// Gets and sets the values of a dynamic property for another library, in
/// place of the stored value and the get and set functions.
class TESK_API COSCustomDynamicPropGetSet {
public:
    COSCustomDynamicPropGetSet() = default;
    COSCustomDynamicPropGetSet(const COSCustomDynamicPropGetSet&) = delete;
    COSCustomDynamicPropGetSet& operator=(const COSCustomDynamicPropGetSet&) = delete;

    virtual COSValue getValue(COSInterface* object) = 0;
    virtual void setValue(COSInterface* object, COSValue value) = 0;
    /// Gives back a value getValue returned.
    virtual void release(COSInterface*, COSValue) { }
    virtual Enumeration<COSInterface*> getInterfaces(COSInterface*) { return {}; }
    virtual Enumeration<vqArray_tag*> getDVArrays(COSInterface*) { return {}; }
    virtual ~COSCustomDynamicPropGetSet();
};

} // namespace tesk
