#include "display/DefaultMethodBase.h"

#include <tesk/COSMethodSignature.h>

namespace tesk {

DefaultMethodBase::DefaultMethodBase(COSClassI* cls, COSMethodSignature* signature)
    : cls_(cls)
    , signature_(signature)
{
}

DefaultMethodBase::~DefaultMethodBase()
{
    delete signature_;
}

} // namespace tesk
