// GetMI: the "get" method of "krsetget".
#pragma once

#include <utility>

#include "host/SetGetBaseMI.h"

namespace tesk {

/// get(obj), get(obj, name) and get(obj, {names}) on an object array.
class GetMI final : public SetGetBaseMI {
public:
    GetMI(COSClass* cls, std::unique_ptr<COSMethodSignature> signature)
        : SetGetBaseMI(cls, "get", std::move(signature))
    {
    }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

} // namespace tesk
