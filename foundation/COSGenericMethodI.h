// COSGenericMethodI: the method description of classes defined by calls.
#pragma once

#include <cstdint>
#include <memory>

#include <tesk/COSGenericMethod.h>

#include "foundation/MemberTexts.h"

namespace tesk {

/// Forwards every call to its implementation object; owns its texts, its
/// access record, its signature and its implementation. Also the base of the
/// methods of file-defined classes.
class COSGenericMethodI : public COSGenericMethod {
public:
    COSGenericMethodI(COSString name, COSMethodSignature* signature, COSMethodImpl* implementation);
    ~COSGenericMethodI() override;

    const char* getName() const override { return texts_.name.getText(); }
    const char* getDescription() const override { return texts_.description.getText(); }
    const char* getDetailedDescription() const override { return texts_.detailedDescription.getText(); }
    MemberAccess getMemberAccess() const override { return access_.access; }
    ExtendedMemberAccess getExtendedAccess() const override { return access_; }
    /// The owned signature, not a copy.
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    /// Checks and converts nothing: that is the caller's part.
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isFirstArgDispatch() const override { return firstArgDispatch_; }
    bool isStatic() const override { return static_; }
    bool isAbstract() const override { return abstract_; }
    bool isSealed() const override { return sealed_; }
    bool isVisible() const override { return visible_; }
    bool isDestructible() const override { return true; }

    void setDescription(const char* text) override { texts_.setDescription(text); }
    void setDetailedDescription(const char* text) override { texts_.setDetailedDescription(text); }
    void setMemberAccess(MemberAccess access) override { access_.access = access; }
    void setExtendedAccess(const ExtendedMemberAccess& access) override { assignAccess(access_, access); }
    void setFirstArgDispatch(bool dispatch) override { firstArgDispatch_ = dispatch; }
    void setStatic(bool isStatic) override { static_ = isStatic; }
    void setAbstract(bool isAbstract) override { abstract_ = isAbstract; }
    void setSealed(bool sealed) override { sealed_ = sealed; }
    void setVisible(bool visible) override { visible_ = visible; }

    /// Deletes the signature held before and keeps this one.
    virtual void setMethodSignature(COSMethodSignature* signature);

protected:
    /// A method of that kind with neither signature nor implementation yet.
    COSGenericMethodI(COSString name, std::uint8_t kind);

private:
    MemberTexts texts_;
    std::unique_ptr<COSMethodSignature> signature_;
    ExtendedMemberAccess access_;
    bool firstArgDispatch_ = false;
    bool static_ = false;
    bool abstract_ = false;
    bool sealed_ = false;
    bool visible_ = true;
    // Last, so that it goes first, before the signature it was written for.
    std::unique_ptr<COSMethodImpl> implementation_;
};

} // namespace tesk
