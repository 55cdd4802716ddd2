#include "display/ColonobjMI.h"

#include <resource/BaseMsgID.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/ImplicitMethods.h"

namespace tesk {

ColonobjMI::ColonobjMI(COSClassI* cls)
    : DefaultMethodBase(cls, createForwardingSignature())
    , enumeration_(cls->isEnumeration())
{
}

Mfh_DOVRIK_fn* ColonobjMI::getFcn() const
{
    // The object system's lookup by argument types is not there yet: the
    // dispatcher's own colon serves for every class.
    return function_.find("colon", false);
}

void ColonobjMI::invoke(
    const COSClient*, int& outputCount, COSValue* outputs, int inputCount, const COSValue* inputs) const
{
    if (enumeration_)
        vqErrMsgId(component_DOVRIK::catalog_class::key_ColonOnEnumNotSupported());
    forwardToBuiltin(getFcn(), outputCount, outputs, inputCount, inputs);
}

} // namespace tesk
