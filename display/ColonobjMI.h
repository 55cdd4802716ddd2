// ColonobjMI: the default _colonobj, the colon operator on objects of a class.
#pragma once

#include "display/DefaultBuiltinMethodMI.h"

namespace tesk {

/// Forwards to the environment's colon; enumerations refuse it. Whether the class is an enumeration is taken
/// when it is made.
class ColonobjMI : public DefaultMethodBase {
public:
    explicit ColonobjMI(COSClassI* cls);

    const char* getName() const override { return "_colonobj"; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;

    /// The colon function; null without a dispatcher. Raises when the
    /// dispatcher has none.
    Mfh_DOVRIK_fn* getFcn() const;

private:
    mutable CachedBuiltin function_;
    bool enumeration_;
};

} // namespace tesk
