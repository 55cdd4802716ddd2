// COSMethodBase: the method description built-in classes bind to plain functions.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSNameID.h>
#include <tesk/COSValue.h>
#include <tesk/MemberAccess.h>

namespace tesk {

class COSMethodSignature;

/// Answers the method description from values fixed at construction and a
/// signature it owns: the class's scalar type as first input, then the given
/// inputs, and the given outputs. The description text is borrowed, not
/// copied. Derived descriptions supply invoke.
class COSMethodBase : public COSMethodInfo {
public:
    /// The type names are read once, here; a null array is allowed for a
    /// count of 0.
    COSMethodBase(COSNameID classID, COSNameID name, MemberAccess access, const char* description,
        int outputCount, const char* const* outputTypes, int inputCount, const char* const* inputTypes);
    ~COSMethodBase() override;

    const char* getName() const override { return name_.getText(); }
    const char* getDescription() const override { return description_; }
    MemberAccess getMemberAccess() const override { return access_; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }

    /// The data block, for this description's class, of the first object of
    /// the object array the value holds; null when there is no such object.
    void* getObject(COSValue value) const;

protected:
    /// The built-in object of the first input, checked: no input raises the
    /// array library's too-few-inputs error, an input holding no object (no
    /// object array, an empty one, an empty first element, a destroyed
    /// object) InvalidHandleMsgException.
    void* requireObject(int inputCount, const COSValue* inputs) const;

private:
    COSNameID classID_;
    COSNameID name_;
    MemberAccess access_;
    const char* description_;
    std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
