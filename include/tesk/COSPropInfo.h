// COSPropInfo: the abstract description of a property of a class or object.
#pragma once

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSInterfacePtr.h>
#include <tesk/COSValue.h>
#include <tesk/Enumeration.h>
#include <tesk/Export.h>
#include <tesk/MemberAccess.h>
#include <tesk/ZeroFilledNew.h>

struct vqArray_tag;

namespace tesk {

class COSClient;
class COSInterface;

/// A property's name, texts, factory default, data type, get and set access
/// and attribute queries, and the three value operations through which an
/// object's value is read, stored and given back. Descriptions come
/// zero-filled from the utilities allocator and go back to it; the meta
/// object that carries one deletes it when isDestructible answers true.
class TESK_API COSPropInfo : public ZeroFilledNew {
public:
    COSPropInfo() = default;
    COSPropInfo(const COSPropInfo&) = delete;
    COSPropInfo& operator=(const COSPropInfo&) = delete;
    virtual ~COSPropInfo();

    // Texts are borrowed from the description; null when there is none.
    virtual const char* getName() const = 0;
    virtual const char* getDescription() const { return nullptr; }
    virtual const char* getDetailedDescription() const { return nullptr; }
    /// The stored default, not a copy.
    virtual COSValue getFactoryDefault() const = 0;
    /// A new handle on the type; it may hold none.
    virtual COSDataTypePtr getDataType() const = 0;
    virtual MemberAccess getMemberGetAccess() const = 0;
    /// The get level with no classes listed.
    virtual ExtendedMemberAccess getExtendedGetAccess() const;
    virtual MemberAccess getMemberSetAccess() const = 0;
    /// The set level with no classes listed.
    virtual ExtendedMemberAccess getExtendedSetAccess() const;
    /// The records getExtendedGetAccess and getExtendedSetAccess answer, without a copy where
    /// the description stores them; by default their answer, kept in scratch.
    virtual const ExtendedMemberAccess& readExtendedGetAccess(ExtendedMemberAccess& scratch) const;
    virtual const ExtendedMemberAccess& readExtendedSetAccess(ExtendedMemberAccess& scratch) const;

    virtual bool isSealed() const = 0;
    virtual bool isInitAllowed() const = 0;
    virtual bool isDefaultAllowed() const = 0;
    virtual bool isResetAllowed() const = 0;
    virtual bool isAbstract() const = 0;
    virtual bool isTransient() const = 0;
    virtual bool isCopyAllowed() const = 0;
    virtual bool isListenerGetAllowed() const = 0;
    virtual bool isListenerSetAllowed() const = 0;
    virtual bool isInspectAllowed() const = 0;
    virtual bool isAbortSet() const = 0;
    virtual bool isVisible() const = 0;
    virtual bool isStatic() const = 0;
    virtual bool isDependent() const = 0;
    virtual bool isGrandfathered() const = 0;
    /// The description that stands for this one in files of an older
    /// version; by default this description itself, whatever the version.
    virtual COSPropInfo* getGrandfatheredProp(double version);

    /// The object's value; whoever reads it hands it back to releaseValue.
    virtual COSValue getValue(COSInterface* object) = 0;
    virtual void setValue(COSInterface* object, COSValue value) = 0;
    virtual void releaseValue(COSInterface* object, COSValue value) = 0;

    /// Whether a value may reference objects, which cycle detection then
    /// follows: never for a dependent or static property; otherwise what
    /// the data type answers (false without a type).
    virtual bool canContainInterfaces();
    virtual bool isDestructible() const { return true; }
    /// The objects the object's value references, as its data type lists
    /// them; empty for a dependent property, without a type, and when a
    /// user error is raised on the way.
    virtual Enumeration<COSInterface*> getInterfaces(const COSClient* client, COSInterface* object);
    /// The environment array the object's value is, when the type is an
    /// array type and the array is real and neither logical nor char; empty
    /// otherwise and when a user error is raised on the way.
    virtual Enumeration<vqArray_tag*> getDVArrays(const COSClient* client, COSInterface* object);
};

/// Reaches the property description that a property meta object carries.
class TESK_API COSPropInfoPtrHelper {
public:
    /// Null for a null pointer and for objects of other classes.
    [[nodiscard]] COSPropInfo* getObject(const COSInterfacePtr& p) const;
};

} // namespace tesk
