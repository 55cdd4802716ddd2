#include "foundation/DovrikInterfaceDataI.h"

namespace tesk {

DovrikInterfaceDataI::~DovrikInterfaceDataI() = default;

DovrikInterfaceDataI* teskGetContextData()
{
    return new DovrikInterfaceDataI();
}

} // namespace tesk
