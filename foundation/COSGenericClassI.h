// COSGenericClassI: the description of a class defined by calls.
#pragma once

#include <cstdint>
#include <vector>

#include <tesk/COSGenericClass.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

#include "foundation/MemberTexts.h"

struct vqArray_tag;

namespace tesk {

class COSGenericPropI;

/// Holds the attributes a supplier set, runs its initialiser when the class
/// object builds itself, and serves the class's instance data blocks. Owns
/// its texts and its copy of the load function; the class object it serves
/// owns the description. Also the base of the descriptions of file-defined
/// classes and meta-classes, which pass their own initialiser.
class COSGenericClassI : public COSGenericClass {
public:
    /// Keeps the name as given; registration (registerClass) splits off the
    /// package part.
    COSGenericClassI(COSString name, Initializer initializer);
    ~COSGenericClassI() override;

    /// Hands a fully constructed description to the class registry: a name
    /// without "." makes a package-less class under the whole name; a dotted
    /// name is the class (the text after the last ".") of the package that the
    /// rest names. The description is the class system's from the call on:
    /// when registration fails it is deleted (if destructible) before the
    /// error passes on. Raises ClassNotOnPathMsgException, with the full name,
    /// when the package part names no package.
    static void registerClass(COSGenericClassI* description);

    // The class definition.
    const char* getName() const override { return texts_.name.getText(); }
    const char* getDescription() const override { return texts_.description.getText(); }
    const char* getDetailedDescription() const override { return texts_.detailedDescription.getText(); }
    ClassAccess getAccess() const override { return access_; }
    /// Runs the initialiser first, then takes the class object and lays out
    /// this class's part of the instance data; runs once per class object.
    void initializeClass(COSClass* cls, const COSClient* client) override;
    /// A zero-filled block of the instance data size (null may stand for 0 bytes).
    void* allocateInstance(COSInterface* object) override;
    void deallocateInstance(COSInterface* object, void* data) override;
    /// Releases the object's value of one property, in a temporaries scope of its own; a value
    /// that cannot be released is left.
    static void releaseValue(COSGenericPropI* property, COSInterface* object);
    /// Releases the object's values of this class's stored properties; the block stays.
    void releaseInstanceValues(COSInterface* object);
    bool isHidden() const override { return hidden_; }
    bool canOtherClassContainThisClass(const COSNameID& classID) const override;
    bool canThisClassContainOtherClass(const COSNameID& classID) const override;
    bool isHandleClass() const override { return handleClass_; }
    bool isHandleCompatible() const override
    {
        return handleCompatibleSet_ ? handleCompatible_ : isHandleClass();
    }
    bool isEnumeration() const override { return enumeration_; }
    MemberAccess getConnectAccess() const override { return connectAccess_; }
    COSConnectivity getConnectivity() const override { return connectivity_; }
    bool isAbstract() const override { return abstract_; }
    bool isSealed() const override { return sealed_; }
    bool isPropertyTruncationAllowed() const override { return propertyTruncationAllowed_; }
    bool isConstructedOnLoad() const override { return constructedOnLoad_; }
    bool arePropertiesCaseInsensitive() const override { return propertiesCaseInsensitive_; }
    bool isDestructible() const override { return true; }
    bool isLocked() const override { return locked_; }
    bool areClassFunctionsAllowed() const override { return classFunctionsAllowed_; }

    // The editing operations.
    void setDescription(const char* text) override { texts_.setDescription(text); }
    void setDetailedDescription(const char* text) override { texts_.setDetailedDescription(text); }
    void setHidden(bool hidden) override { hidden_ = hidden; }
    void setAbstract(bool isAbstract) override { abstract_ = isAbstract; }
    void setSealed(bool sealed) override { sealed_ = sealed; }
    void setConstructedOnLoad(bool constructedOnLoad) override { constructedOnLoad_ = constructedOnLoad; }
    void setConnectAccess(MemberAccess access) override { connectAccess_ = access; }
    void setConnectivity(COSConnectivity connectivity) override { connectivity_ = connectivity; }
    void setHandleClass(bool handle) override { handleClass_ = handle; }
    void setHandleCompatible(bool compatible) override
    {
        handleCompatible_ = compatible;
        handleCompatibleSet_ = true;
    }
    void setEnumeration(bool enumeration) override { enumeration_ = enumeration; }
    void setPropertyTruncationAllowed(bool allowed) override { propertyTruncationAllowed_ = allowed; }
    void setPropertiesCaseInsensitive(bool insensitive) override { propertiesCaseInsensitive_ = insensitive; }
    void addLegalContainedClass(COSNameID classID, bool exact) override;
    void addLegalContainerClass(COSNameID classID, bool exact) override;

    // Its own.
    virtual void setAccess(ClassAccess access) { access_ = access; }
    virtual void setClassFunctionsAllowed(bool allowed) { classFunctionsAllowed_ = allowed; }
    /// With the restriction off, every class may be contained (or contain).
    virtual void restrictContainedClasses(bool restricted) { containedClassesRestricted_ = restricted; }
    virtual void restrictContainerClasses(bool restricted) { containerClassesRestricted_ = restricted; }
    virtual bool isHandleCompatibleSet() const { return handleCompatibleSet_; }
    virtual bool isInitialized() const { return initialized_; }
    /// Hooks for derived descriptions around destroyPropertyAndEnumData.
    virtual void preDestroyProperty() { }
    virtual void postDestroyProperty() { }

    /// The stored load function (not a copy); null when none.
    vqArray_tag* getLoadFunction() const { return loadFunction_; }
    /// Keeps a shared copy of the array (nothing for null) in place of the
    /// one stored before.
    void setLoadFunction(vqArray_tag* function);
    /// Lets the member descriptions release their data; the description is
    /// locked meanwhile, also when an error passes.
    void destroyPropertyAndEnumData();
    /// Marks the member descriptions uninitialised.
    void setPropertiesUninitialized();

    /// The class object initializeClass was given; null before.
    COSClass* getClass() const { return class_; }
    /// Bytes of the block allocateInstance hands out.
    std::int32_t getInstanceDataSize() const { return instanceDataSize_; }

private:
    struct LegalClass {
        COSNameID classID;
        bool exact;
    };
    using LegalClassList = std::vector<LegalClass>;

    /// The bytes of a stored property's slot.
    static constexpr std::int32_t kSlotSize = 8;

    /// Applies the action to each generic property and each generic
    /// enumeration member of the class, in list order; nothing before the
    /// class object is known.
    template <class Action>
    void forEachMemberData(Action action);
    static void append(LegalClassList& list, const COSNameID& classID, bool exact);
    static bool isLegalClass(const LegalClassList& list, bool restricted, const COSNameID& classID);

    MemberTexts texts_;
    bool hidden_ = false;
    bool abstract_ = false;
    bool sealed_ = false;
    bool constructedOnLoad_ = false;
    bool handleClass_ = false;
    bool handleCompatible_ = false;
    bool handleCompatibleSet_ = false;
    bool enumeration_ = false;
    bool containerClassesRestricted_ = false;
    bool containedClassesRestricted_ = false;
    bool propertyTruncationAllowed_ = false;
    bool propertiesCaseInsensitive_ = false;
    bool classFunctionsAllowed_ = false;
    bool initialized_ = false;
    bool locked_ = false;
    ClassAccess access_ = kPublicClassAccess;
    MemberAccess connectAccess_ = kPublicAccess;
    COSConnectivity connectivity_ = kNoConnectivity;
    Initializer initializer_ = nullptr;
    LegalClassList legalContainedClasses_;
    LegalClassList legalContainerClasses_;
    vqArray_tag* loadFunction_ = nullptr;
    COSClass* class_ = nullptr;
    COSNameID propertyMetaClassName_;
    std::int32_t instanceDataSize_ = 0;
};

} // namespace tesk
