// DefaultMethodBase: what the hidden default methods of every class share.
#pragma once

#include <tesk/COSMethodInfo.h>
#include <tesk/InheritedMethodInfo.h>

#include "classes/Forward.h"

namespace tesk {

/// A default method (disp, display, _colonobj and the forwarders to built-in
/// functions): hidden, not dispatched on its first argument, covering every
/// signature. Holds its class and owns its signature.
class DefaultMethodBase : public InheritedMethodInfo, public InvisibleMetaData {
public:
    DefaultMethodBase(COSClassI* cls, COSMethodSignature* signature);
    ~DefaultMethodBase() override;

    COSMethodSignature* getMethodSignature() const override { return signature_; }
    bool isFirstArgDispatch() const override { return false; }
    bool isVisible() const override { return false; }
    bool doesMethodOverrideAllSignatures() const override { return true; }

protected:
    COSClassI* getClassI() const { return cls_; }

private:
    COSClassI* cls_;
    COSMethodSignature* signature_;
};

} // namespace tesk
