// SetMI: the "set" method of "krsetget".
#pragma once

#include <utility>

#include "host/SetGetBaseMI.h"

namespace tesk {

/// set(obj), set(obj, name) and set(obj, name, value, ...) on an object array.
class SetMI final : public SetGetBaseMI {
public:
    SetMI(COSClass* cls, std::unique_ptr<COSMethodSignature> signature)
        : SetGetBaseMI(cls, "set", std::move(signature))
    {
    }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

} // namespace tesk
