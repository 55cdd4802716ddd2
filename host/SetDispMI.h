// SetDispMI: the "setdisp" method of "krsetget".
#pragma once

#include <utility>

#include "host/SetDispGetDispBaseMI.h"

namespace tesk {

/// setdisp(obj): prints the settable properties of a scalar object.
class SetDispMI final : public SetDispGetDispBaseMI {
public:
    SetDispMI(COSClass* cls, std::unique_ptr<COSMethodSignature> signature)
        : SetDispGetDispBaseMI(cls, "setdisp", std::move(signature))
    {
    }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

} // namespace tesk
