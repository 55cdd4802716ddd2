// CopyMI: copy, the copyable mixin's public method that copies a whole array
// of handle objects.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>

namespace tesk {

/// copy(objects): an array of the input's shape holding, for each element, what
/// the element's own copyElement returns; deleted handles stay as they are.
/// Sealed, so that every subclass copies by the same rules; a subclass tailors
/// the copy in copyElement. Owns its signature.
class CopyMI final : public COSMethodInfo {
public:
    explicit CopyMI(std::unique_ptr<COSMethodSignature> signature);
    ~CopyMI() override;

    const char* getName() const override { return "copy"; }
    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isFirstArgDispatch() const override { return false; }
    bool isSealed() const override { return true; }

private:
    std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
