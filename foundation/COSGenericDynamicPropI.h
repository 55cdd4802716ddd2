// COSGenericDynamicPropI: the description of a property of one object.
#pragma once

#include "foundation/COSGenericPropI.h"

namespace tesk {

/// Holds the property's one value itself, knows the object that has the
/// property and the meta object that represents it, and reads and writes
/// the value through the property's get and set functions when it has them,
/// or through a custom get/set object. Owns the value and the custom object.
class COSGenericDynamicPropI : public COSGenericPropI {
public:
    COSGenericDynamicPropI(COSString name, COSNameID typeName, COSNameID typePackage);
    ~COSGenericDynamicPropI() override;

    /// False while the get (set) function runs for the owner.
    bool isListenerGetAllowed() const override;
    bool isListenerSetAllowed() const override;
    /// The get function's result, which the caller hands to releaseValue;
    /// inside the get function itself, the stored value.
    COSValue getValue(COSInterface* object) override;
    /// Calls the set function with the object and the value; inside the set
    /// function itself, stores the value.
    void setValue(COSInterface* object, COSValue value) override;
    void releaseValue(COSInterface* object, COSValue value) override;
    Enumeration<COSInterface*> getInterfaces(const COSClient* client, COSInterface* object) override;
    Enumeration<vqArray_tag*> getDVArrays(const COSClient* client, COSInterface* object) override;
    /// The stored value, whatever the object.
    COSValue getRawValue(COSInterface* object) override;
    /// Stores the type's internal copy; nothing when the type does not resolve.
    void setRawValue(COSInterface* object, COSValue value) override;

    /// Links the rooting object's root record under the owner's (or unlinks
    /// it from the current owner's for null) and keeps the owner.
    virtual void setOwningObject(COSInterface* object);
    virtual void setRootingObject(COSInterface* object);

    /// A new copy of the text (none for null) becomes the name; the name an
    /// owner keeps the property under stays.
    void setName(const char* text) { replaceName(text); }
    /// The value held goes with the type it was made for, so a value of the
    /// old type is never read or given back as one of the new.
    void setTypeName(const COSNameID& typeName);

    COSInterface* getOwningObject() const { return owner_; }
    COSInterface* getRootingObject() const { return rooting_; }
    /// Makes the custom object the one that gets and sets the values.
    void setCustomGetSet(COSCustomDynamicPropGetSet* custom) { custom_ = custom; }

private:
    /// Whether the function is present and running with the object as its
    /// one argument.
    static bool isRunningFor(vqArray_tag* function, COSInterface* object);
    COSDataType* typeOrNull() const;

    COSValue value_;
    COSInterface* owner_ = nullptr;
    // The name the owner keeps the property under; a later rename does not move it there.
    COSNameID ownerKey_;
    COSInterface* rooting_ = nullptr;
    COSCustomDynamicPropGetSet* custom_ = nullptr;
};

} // namespace tesk
