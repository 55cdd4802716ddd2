// COSGenericEnumI: the enumeration member description of classes defined by calls.
#pragma once

#include <tesk/COSGenericEnum.h>

#include "foundation/MemberTexts.h"

namespace tesk {

/// Owns its texts and its value array. Also the base of the enumeration
/// members of file-defined classes.
class COSGenericEnumI : public COSGenericEnum {
public:
    explicit COSGenericEnumI(COSString name);
    ~COSGenericEnumI() override;

    const char* getName() const override { return texts_.name.getText(); }
    const char* getDescription() const override { return texts_.description.getText(); }
    const char* getDetailedDescription() const override { return texts_.detailedDescription.getText(); }
    vqArray_tag* getValue() override { return value_; }
    bool isDestructible() const override { return true; }

    void setDescription(const char* text) override { texts_.setDescription(text); }
    void setDetailedDescription(const char* text) override { texts_.setDetailedDescription(text); }
    void setValue(vqArray_tag* value) override;

    /// Hooks for derived descriptions, called by the class description when
    /// its member data is released or marked uninitialised.
    virtual void destroyData() { }
    virtual void setUninitialized() { }
    /// The arguments the value is made from; a generic member has none.
    virtual vqArray_tag* getArgList() { return nullptr; }

private:
    MemberTexts texts_;
    vqArray_tag* value_ = nullptr;
};

} // namespace tesk
