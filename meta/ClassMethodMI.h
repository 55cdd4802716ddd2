// ClassMethodMI: the base of the methods meta.class and meta.package implement themselves.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>

namespace tesk {

/// A method of a meta-class whose signature is built on the first request and kept: the methods
/// exist before some of the types they name, and most are never asked for one. It owns the
/// signature.
class ClassMethodMI : public COSMethodInfo {
public:
    // Out of line: the owned signature's type is complete only there.
    ClassMethodMI();
    ~ClassMethodMI() override;

    COSMethodSignature* getMethodSignature() const final;

protected:
    /// Appends the inputs and outputs, by type name, to a new empty signature.
    virtual void addArguments(COSMethodSignature& signature) const = 0;

private:
    mutable std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
