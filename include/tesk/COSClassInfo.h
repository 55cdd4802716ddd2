// COSClassInfo: the definition of a class, as the class object asks it.
#pragma once

#include <cstdint>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/Enumeration.h>
#include <tesk/Export.h>
#include <tesk/MemberAccess.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

class COSClass;
class COSClient;
class COSCustomConnector;
class COSInterface;
class COSLoadInfo;
class COSModule;

/// What a class definition tells the class object built from it: its name
/// and attributes, its members (added from initializeClass), the data block
/// of each instance, and hooks for loading and saving. Every operation but
/// six has a default answer, so a definition overrides only what differs.
/// Definitions come from the utilities allocator, zero-filled, and go back
/// to it; the class object owns its definition.
class TESK_API COSClassInfo : public ZeroFilledNew {
public:
    COSClassInfo() = default;
    COSClassInfo(const COSClassInfo&) = delete;
    COSClassInfo& operator=(const COSClassInfo&) = delete;
    virtual ~COSClassInfo();

    /// The class's name without its package; borrowed from the definition.
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const { return nullptr; }
    virtual const char* getDetailedDescription() const { return nullptr; }
    virtual ClassAccess getAccess() const { return kPublicClassAccess; }
    /// Adds the class's superclasses and members through the class object,
    /// on behalf of the class's own client; called once, when it is built.
    virtual void initializeClass(COSClass* cls, const COSClient* client) = 0;
    /// This class's data block of a new instance (null when it keeps none).
    virtual void* allocateInstance(COSInterface* object) = 0;
    virtual void deallocateInstance(COSInterface* object, void* data) = 0;
    virtual bool isOkToDestroy(const COSClient*, COSInterface*) { return true; }
    virtual bool isHidden() const { return false; }
    virtual bool isPropertyNameReservedByThisClass(const char*) const { return false; }
    virtual bool canOtherClassContainThisClass(const COSNameID&) const { return false; }
    virtual bool canThisClassContainOtherClass(const COSNameID&) const { return false; }
    virtual bool isHandleClass() const = 0;
    virtual bool isHandleCompatible() const { return false; }
    virtual bool isEnumeration() const { return false; }
    virtual MemberAccess getConnectAccess() const { return kPublicAccess; }
    virtual COSConnectivity getConnectivity() const { return kNoConnectivity; }
    virtual COSCustomConnector* getCustomConnector() { return nullptr; }
    virtual bool areChildrenSaved() const { return true; }
    virtual bool isAbstract() const { return false; }
    virtual bool isSealed() const { return false; }
    virtual bool isPropertyTruncationAllowed() const { return false; }
    virtual bool isConstructedOnLoad() const { return true; }
    virtual bool arePropertiesCaseInsensitive() const { return false; }
    /// True for the connectivities without children, none and leaf, as the
    /// definition's own getConnectivity answers.
    virtual bool isInstanceLeaf() const;
    /// Whether whoever holds the definition may delete it.
    virtual bool isDestructible() const { return true; }
    /// A locked definition keeps its class from being destroyed.
    virtual bool isLocked() const { return true; }
    // Chances to define a member late, when a name is not found.
    virtual void attemptToLoadProperty(const char*) { }
    virtual void attemptToLoadMethod(const char*) { }
    virtual void attemptToLoadEvent(const char*) { }
    virtual void instanceLoaded(COSInterfacePtr, const COSLoadInfo*) { }
    /// True when the definition saved the object itself into value and type.
    virtual bool customSave(COSInterfacePtr, COSValue&, COSDataTypePtr&) { return false; }
    /// May replace the object by one restored from the saved value.
    virtual void customLoad(COSInterfacePtr&, COSValue, COSDataTypePtr) { }
    /// The module that must stay loaded while instances live; null for none.
    virtual COSModule* getModule() { return nullptr; }
    virtual bool areClassFunctionsAllowed() const { return false; }
    virtual bool usesRootRecords() const { return false; }
    virtual bool doEventsHaveSeparateNamespace() const { return false; }
    virtual bool doesInexactPropertyNameIssueWarning() { return false; }
    virtual bool usesCustomChildrenList() const { return false; }
    /// 0 ordinary object arrays, 1 objects should be scalar, 2 must be.
    virtual std::int32_t getArrayNature() const { return 0; }
    /// The children of an instance when the definition keeps its own list.
    virtual Enumeration<COSInterface*> getChildrenOfInstance(COSInterface* object) const;
};

} // namespace tesk
