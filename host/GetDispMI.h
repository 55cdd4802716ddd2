// GetDispMI: the "getdisp" method of "krsetget".
#pragma once

#include <utility>

#include "host/SetDispGetDispBaseMI.h"

namespace tesk {

/// getdisp(obj): prints the gettable properties of a scalar object.
class GetDispMI final : public SetDispGetDispBaseMI {
public:
    GetDispMI(COSClass* cls, std::unique_ptr<COSMethodSignature> signature)
        : SetDispGetDispBaseMI(cls, "getdisp", std::move(signature))
    {
    }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

} // namespace tesk
