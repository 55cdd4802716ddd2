// DispMI and DisplayMI: the default disp and display of every class.
#pragma once

#include "display/DefaultMethodBase.h"

namespace tesk {

/// The default disp: shows the objects of its input without a header. Its
/// signature has one unnamed input of type "any".
class DispMI : public DefaultMethodBase {
public:
    explicit DispMI(COSClassI* cls);
    const char* getName() const override { return "disp"; }
    const char* getDescription() const override { return "disp for DOVRIK objects"; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

/// The default display: the variable's header, then the class's disp; the
/// signature of disp.
class DisplayMI : public DefaultMethodBase {
public:
    explicit DisplayMI(COSClassI* cls);
    const char* getName() const override { return "display"; }
    const char* getDescription() const override { return "display for DOVRIK objects"; }
    void invoke(const COSClient* client, int& outputCount, COSValue* outputs, int inputCount,
        const COSValue* inputs) const override;
};

} // namespace tesk
