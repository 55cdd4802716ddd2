// vqArrayDataType: "any", the type of values that may be any environment array.
#pragma once

#include <tesk/COSArrayDataType.h>

namespace tesk {

/// An array type with no narrowing and no default; its values may hold objects.
class vqArrayDataType : public COSArrayDataType {
public:
    /// A new instance that the caller owns until it registers it.
    [[nodiscard]] static COSDataType* createType();

    bool canContainInterfaces() override;

private:
    vqArrayDataType();
};

} // namespace tesk
