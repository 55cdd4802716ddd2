#include <tesk/MetaClassBase.h>

namespace tesk {

MetaClassBase::~MetaClassBase() = default;

} // namespace tesk
