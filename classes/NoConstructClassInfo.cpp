/*
 * Gives the mark its out-of-line virtual destructor, which makes it polymorphic.
 */
#include "classes/NoConstructClassInfo.h"

namespace tesk {

NoConstructClassInfo::~NoConstructClassInfo() = default;

} // namespace tesk
