// COSGenericPropI: the property description of classes defined by calls, and
// the storage of its values.
#pragma once

#include <cstdint>

#include <tesk/COSGenericProp.h>

#include "foundation/MemberTexts.h"

namespace tesk {

class COSArrayDataType;

class COSDataType;

/// Keeps the property's attributes and stores its values: a stored property
/// in an 8-byte slot of each object's data block for the defining class, a
/// static property in the description itself, a dependent property nowhere.
/// The data type is resolved on first need and cached. Owns its texts, its
/// factory default and static value (the type's internal copies) and its
/// get and set function handles. Also the base of the properties of
/// file-defined classes and of dynamic properties.
class COSGenericPropI : public COSGenericProp {
public:
    COSGenericPropI(COSString name, COSNameID typeName, COSNameID typePackage);
    ~COSGenericPropI() override;

    const char* getName() const override { return texts_.name.getText(); }
    const char* getDescription() const override { return texts_.description.getText(); }
    const char* getDetailedDescription() const override { return texts_.detailedDescription.getText(); }
    COSValue getFactoryDefault() const override { return factoryDefault_; }
    /// Resolves the type when none is held: in the type package, then among
    /// the registered types, then by loading the class the type name starts
    /// with. Raises MissingType for a type name without text and
    /// InvalidTypeMsgException when no class of that name is found; the
    /// result may still hold no type.
    COSDataTypePtr getDataType() const override;
    MemberAccess getMemberGetAccess() const override { return getAccess_.access; }
    // Final, so that the copies and the borrowed records cannot tell different stories.
    ExtendedMemberAccess getExtendedGetAccess() const final { return getAccess_; }
    MemberAccess getMemberSetAccess() const override { return setAccess_.access; }
    ExtendedMemberAccess getExtendedSetAccess() const final { return setAccess_; }
    const ExtendedMemberAccess& readExtendedGetAccess(ExtendedMemberAccess&) const final
    {
        return getAccess_;
    }
    const ExtendedMemberAccess& readExtendedSetAccess(ExtendedMemberAccess&) const final
    {
        return setAccess_;
    }
    bool isSealed() const override { return sealed_; }
    bool isInitAllowed() const override { return initAllowed_; }
    bool isDefaultAllowed() const override { return defaultAllowed_; }
    bool isResetAllowed() const override { return resetAllowed_; }
    bool isAbstract() const override { return abstract_; }
    bool isTransient() const override { return transient_; }
    bool isCopyAllowed() const override { return copyAllowed_ && !dependent_ && !static_; }
    bool isListenerGetAllowed() const override { return listenerGetAllowed_; }
    bool isListenerSetAllowed() const override { return listenerSetAllowed_; }
    bool isInspectAllowed() const override { return inspectAllowed_; }
    bool isAbortSet() const override { return abortSet_; }
    bool isVisible() const override { return visible_; }
    bool isStatic() const override { return static_; }
    bool isDependent() const override { return dependent_; }
    bool isGrandfathered() const override { return grandfathered_; }
    /// The stored value itself: releaseValue has nothing to give back.
    COSValue getValue(COSInterface* object) override { return getRawValue(object); }
    void setValue(COSInterface* object, COSValue value) override { setRawValue(object, value); }
    void releaseValue(COSInterface*, COSValue) override { }
    bool canContainInterfaces() override;
    bool isDestructible() const override { return true; }
    /// Raises InvalidTypeMsgException when the type does not resolve.
    Enumeration<COSInterface*> getInterfaces(const COSClient* client, COSInterface* object) override;
    Enumeration<vqArray_tag*> getDVArrays(const COSClient* client, COSInterface* object) override;

    void setDescription(const char* text) override { texts_.setDescription(text); }
    void setDetailedDescription(const char* text) override { texts_.setDetailedDescription(text); }
    void setFactoryDefault(COSValue value) override;
    void setMemberGetAccess(MemberAccess access) override;
    void setExtendedGetAccess(const ExtendedMemberAccess& access) override;
    void setMemberSetAccess(MemberAccess access) override { setAccess_.access = access; }
    void setExtendedSetAccess(const ExtendedMemberAccess& access) override
    {
        assignAccess(setAccess_, access);
    }
    void setSealed(bool value) override { sealed_ = value; }
    void setInitAllowed(bool value) override { initAllowed_ = value; }
    void setDefaultAllowed(bool value) override { defaultAllowed_ = value; }
    void setResetAllowed(bool value) override { resetAllowed_ = value; }
    void setAbstract(bool value) override { abstract_ = value; }
    void setTransient(bool value) override { transient_ = value; }
    void setCopyAllowed(bool value) override { copyAllowed_ = value; }
    void setListenerGetAllowed(bool value) override { listenerGetAllowed_ = value; }
    void setListenerSetAllowed(bool value) override { listenerSetAllowed_ = value; }
    void setInspectAllowed(bool value) override { inspectAllowed_ = value; }
    void setAbortSet(bool value) override { abortSet_ = value; }
    void setVisible(bool value) override { visible_ = value; }
    void setDependent(bool value) override { dependent_ = value; }
    void setStatic(bool value) override { static_ = value; }
    void setGrandfathered(bool value) override { grandfathered_ = value; }

    /// Hooks for derived descriptions, called by the class description when
    /// its member data is released or marked uninitialised.
    virtual void destroyData() { }
    virtual void setUninitialized() { }
    /// The stored handles, not copies; null when none.
    virtual vqArray_tag* getGetFunction() const { return getFunction_; }
    virtual vqArray_tag* getSetFunction() const { return setFunction_; }
    /// The value as it lies in the object's slot (or the static value); 0
    /// for a dependent property and for an object without a block for the
    /// defining class. Raises InvalidTypeMsgException when a type other
    /// than "any" does not resolve.
    virtual COSValue getRawValue(COSInterface* object);
    /// Stores by the type's storage kind; a value held by pointer is stored
    /// as the type's internal copy and the one it replaces is released.
    virtual void setRawValue(COSInterface* object, COSValue value);
    /// Releases the object's value held by pointer and leaves 0 in its slot.
    virtual void destroyValue(COSInterfacePtr object);
    /// Writes the value into a slot as setRawValue stores a value of the type; false, with
    /// nothing written, for a type whose values are held by pointer.
    static bool storeUnheld(const COSDataType* type, unsigned char* slot, COSValue value);

    /// Keep a private copy of the handle (none for null) in place of the one
    /// held before.
    void setGetFunction(vqArray_tag* function);
    void setSetFunction(vqArray_tag* function);

    /// The slot the class description gives a stored property, and the class
    /// whose data block holds it.
    void setOffset(std::int32_t offset) { offset_ = offset; }
    std::int32_t getOffset() const { return offset_; }
    void setDefiningClass(COSNameID classID) { definingClass_ = std::move(classID); }
    const COSNameID& getDefiningClass() const { return definingClass_; }
    const COSNameID& getTypeName() const { return typeName_; }
    const COSNameID& getTypePackage() const { return typePackage_; }
    /// The type, resolved when first needed (null when nothing resolves);
    /// raises the type errors as getDataType.
    COSDataType* getResolvedTypeOrNull() const { return getCachedType(); }
    /// Where the static value lies, for the accelerator.
    COSValue* getStaticValueAddress() { return &staticValue_; }
    /// Whether the type name is "any", whose values are read without resolving the type.
    bool isAnyType() const { return typeIsAny_; }

protected:
    /// Takes the text (none for null) as the name; COSOutOfMemoryException leaves the old one.
    void replaceName(const char* text) { texts_.name = COSString(text); }
    /// Takes the type name, resolving the type anew on the next need.
    void replaceTypeName(const COSNameID& typeName);
    /// Gives back the factory default and, for a static property, the static value, leaving
    /// both empty; nothing is released without a type at hand.
    void releaseHeldValues();
    /// The resolved type, resolving it again when the cached one has gone;
    /// null when nothing resolves. Raises as getDataType.
    COSDataType* getCachedType() const;
    /// getCachedType once the cached type may have gone: checks it again or resolves anew.
    [[gnu::noinline]] COSDataType* recheckCachedType() const;
    /// Takes the type behind dataType_ as the cached one, checked when the destruction count
    /// stood at checkedAt.
    void cacheType(std::uint64_t checkedAt) const;
    /// The cached type, or null, raising InvalidTypeMsgException for null.
    COSDataType* getResolvedType() const;
    /// The type's internal copy of a value that a property now holds, with an
    /// array rooted to the holder (when there is one).
    static COSValue copyForHolder(COSDataType* type, COSValue value, COSInterface* holder);
    /// Gives back a copy the property held; a zero word holds nothing.
    static void releaseInternal(COSDataType* type, COSValue value);
    /// Puts the internal copy of value (rooted to holder) in held, then gives
    /// back what held had: a failed copy leaves held as it was.
    static void replaceHeld(COSDataType* type, COSValue& held, COSValue value, COSInterface* holder);
    /// The one environment array a value of the type is, when it is real and
    /// neither logical nor char; empty otherwise.
    static Enumeration<vqArray_tag*> arraysIn(COSDataType* type, COSValue value);

private:
    void* blockOf(COSInterface* object) const { return object ? object->getData(definingClass_) : nullptr; }
    [[noreturn, gnu::noinline]] void raiseUnresolvedType() const;
    static void setFunction(vqArray_tag*& stored, vqArray_tag* function);

    MemberTexts texts_;
    COSNameID typePackage_;
    COSNameID typeName_;
    mutable COSDataTypePtr dataType_;
    mutable COSDataType* cachedType_ = nullptr;
    /// The storage kind of cachedType_, asked when it was cached.
    mutable COSStorageType cachedStorage_ = kPointerStorage;
    /// The destruction count when cachedType_ was last found behind dataType_; a meta object
    /// of another making is asked every time.
    mutable std::uint64_t typeCheckedAt_ = 0;
    mutable bool typeCheckedByCount_ = false;
    // The cached type seen as an array type, whose current flag says when to look it up again.
    mutable const COSArrayDataType* cachedArrayType_ = nullptr;
    COSValue factoryDefault_;
    COSValue staticValue_;
    ExtendedMemberAccess getAccess_;
    ExtendedMemberAccess setAccess_;
    bool sealed_ = false;
    bool initAllowed_ = true;
    bool defaultAllowed_ = true;
    bool resetAllowed_ = false;
    bool abstract_ = false;
    bool transient_ = false;
    bool copyAllowed_ = true;
    bool listenerGetAllowed_ = false;
    bool listenerSetAllowed_ = false;
    bool inspectAllowed_ = true;
    bool abortSet_ = false;
    bool visible_ = true;
    bool static_ = false;
    bool dependent_ = false;
    bool grandfathered_ = false;
    bool typeIsAny_ = false;
    vqArray_tag* getFunction_ = nullptr;
    vqArray_tag* setFunction_ = nullptr;
    std::int32_t offset_ = 0;
    COSNameID definingClass_;
};

} // namespace tesk
