// MEnumInfo: the description of an enumeration member declared by a class file.
#pragma once

#include <tesk/COSString.h>

#include "foundation/COSGenericEnumI.h"

namespace tesk {

class MDefinedClassInfo;

/// A generic enumeration member whose value is made from the argument text the file wrote for
/// it, in the class of its owner record. The record outlives it.
class MEnumInfo : public COSGenericEnumI {
public:
    /// A null or empty argument text: the member has no arguments.
    MEnumInfo(COSString name, COSString argumentText, MDefinedClassInfo* owner);
    ~MEnumInfo() override;

    /// Makes the value once: the argument text is evaluated as the class and the member's
    /// object constructed from it, while the class points at this member as the one being made.
    void init();
    /// The value, made first when it is not yet.
    vqArray_tag* getValue() override;
    /// Releases the value.
    void destroyData() override;
    /// The next getValue makes the value again.
    void setUninitialized() override;

    const COSString& getArgumentText() const { return argumentText_; }
    MDefinedClassInfo* getOwner() const { return owner_; }
    bool isInitialising() const { return initialising_; }
    bool isInitialised() const { return initialised_; }
    bool isEvaluatingArguments() const { return evaluatingArguments_; }

private:
    COSString argumentText_;
    MDefinedClassInfo* owner_ = nullptr;
    bool initialising_ = false;
    bool initialised_ = false;
    bool evaluatingArguments_ = false;
};

} // namespace tesk
