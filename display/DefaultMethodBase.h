// DefaultMethodBase: what the hidden default methods of every class share.
#pragma once

#include <tesk/InheritedMethodInfo.h>

#include "classes/ImplicitMethodBase.h"

namespace tesk {

/// A default method (disp, display, _colonobj and the forwarders to built-in
/// functions): an implicit method that yields to a real definition and that
/// the meta-class layer leaves out of listings.
class DefaultMethodBase : public ImplicitMethodBase<InheritedMethodInfo>, public InvisibleMetaData {
public:
    using ImplicitMethodBase::ImplicitMethodBase;
};

} // namespace tesk
