// CopyElementMI: copyElement, the copyable mixin's protected default copy of
// one object.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>

namespace tesk {

/// copyElement(object): a new object of the input's class, made without a
/// constructor, holding the source's copyable stored property values as they
/// are stored (a shallow copy). Not sealed: a subclass's own copyElement
/// replaces it. Owns its signature.
class CopyElementMI final : public COSMethodInfo {
public:
    explicit CopyElementMI(std::unique_ptr<COSMethodSignature> signature);
    ~CopyElementMI() override;

    const char* getName() const override { return "copyElement"; }
    MemberAccess getMemberAccess() const override { return kProtectedAccess; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isFirstArgDispatch() const override { return false; }

private:
    std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
