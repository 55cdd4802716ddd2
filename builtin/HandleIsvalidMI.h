// HandleIsvalidMI: isvalid, which tells which elements of an array hold live objects.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>

namespace tesk {

/// isvalid(obj): a logical array of obj's dimensions, true where the element holds an object
/// whose destruction has not begun. Sealed, so that every handle class keeps this answer.
/// Its signature is made when first asked for and kept.
class HandleIsvalidMI final : public COSMethodInfo {
public:
    // Out of line: the owned signature's type is complete only there.
    HandleIsvalidMI();
    ~HandleIsvalidMI() override;

    const char* getName() const override { return "isvalid"; }
    COSMethodSignature* getMethodSignature() const override;
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
    bool isSealed() const override { return true; }

private:
    mutable std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
