// ImplicitMethodBase: what the methods the class system gives a class of its own accord share.
#pragma once

#include <memory>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodSignature.h>

#include "classes/Forward.h"

namespace tesk {

/// An implicit method (newarray, empty, and the default methods such as disp,
/// display and the forwarders to built-in functions): hidden, not dispatched
/// on its first argument, covering every signature. Holds its class and owns
/// its signature. Kind is the method description it is: COSMethodInfo, or
/// InheritedMethodInfo for a method that yields to a real definition.
template <class Kind>
class ImplicitMethodBase : public Kind {
public:
    ImplicitMethodBase(COSClassI* cls, COSMethodSignature* signature)
        : cls_(cls)
        , signature_(signature)
    {
    }

    COSMethodSignature* getMethodSignature() const override { return signature_.get(); }
    bool isFirstArgDispatch() const override { return false; }
    bool isVisible() const override { return false; }
    bool doesMethodOverrideAllSignatures() const override { return true; }

protected:
    COSClassI* getClassI() const { return cls_; }

private:
    COSClassI* cls_;
    std::unique_ptr<COSMethodSignature> signature_;
};

} // namespace tesk
