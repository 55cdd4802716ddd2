// HandleOpMI: the element-wise identity comparisons eq and ne of enumerations.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>

struct vqArray_tag;

namespace tesk {

class COSInterface;

/// Compares two arrays element by element, a scalar against every element
/// of the other; elements of arrays that are not object arrays of this
/// system keep the default answer. Its signature is made when first asked
/// for and kept.
class HandleOpMI : public COSMethodInfo {
public:
    // Out of line: the owned signature's type is complete only there.
    HandleOpMI();
    ~HandleOpMI() override;

    COSMethodSignature* getMethodSignature() const override;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isFirstArgDispatch() const override { return false; }

    virtual bool op(COSInterface* a, COSInterface* b) const = 0;
    /// A logical array of those dimensions holding the answer for elements
    /// that are not compared.
    virtual vqArray_tag* createDefaultLogical(
        unsigned long dimensionCount, const unsigned long* dimensions) const;

private:
    mutable std::unique_ptr<COSMethodSignature> signature_;
};

/// eq: the same object.
class HandleEqMI : public HandleOpMI {
public:
    const char* getName() const override { return "eq"; }
    bool op(COSInterface* a, COSInterface* b) const override { return a == b; }
};

/// ne: not the same object.
class HandleNeMI : public HandleOpMI {
public:
    const char* getName() const override { return "ne"; }
    bool op(COSInterface* a, COSInterface* b) const override { return a != b; }
    /// All true.
    vqArray_tag* createDefaultLogical(
        unsigned long dimensionCount, const unsigned long* dimensions) const override;
};

} // namespace tesk
