// COSPrivateConstructor: the constructor of the meta-classes, closed to the language.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>

namespace tesk {

class COSClass;

/// A private constructor named after its class that makes nothing: meta objects are made by the
/// system, never from the language. It owns its signature; the class object is borrowed.
class COSPrivateConstructor : public COSMethodInfo {
public:
    COSPrivateConstructor(COSClass* cls, std::unique_ptr<COSMethodSignature> signature);
    ~COSPrivateConstructor() override;

    const char* getName() const override;
    MemberAccess getMemberAccess() const override { return kPrivateAccess; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    /// Leaves the outputs and their count as they came.
    void invoke(const COSClient*, int&, COSValue*, int, const COSValue*) const override { }

private:
    COSClass* class_;
    std::unique_ptr<COSMethodSignature> signature_;
};

/// Adds to the class a private constructor with an empty signature.
void addPrivateConstructor(COSClass* cls);

} // namespace tesk
