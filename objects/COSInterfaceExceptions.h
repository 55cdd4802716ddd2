// The internal errors of objects: a second lock, a refused child, a child that is not one.
#pragma once

#include <ut/Brennick/System.h>

namespace tesk {

// Errors raised by the object layouts themselves. They carry no message and no
// identifier: they stay inside the libraries, so they belong to the utilities
// library's internal family, not to the message exceptions, and are raised directly.
#define TESK_INTERFACE_INTERNAL_ERROR(Name)                                                                  \
    class Name final : public Brennick::System::InternalException_DEPRECATED { };

/// acquireLock on an object that is already locked.
TESK_INTERFACE_INTERNAL_ERROR(EInterfaceLocked)
/// A child was offered to an object whose layout takes no such child.
TESK_INTERFACE_INTERNAL_ERROR(EConnectionRefusedByParent)
/// A removal named an object that cannot be a child of this one.
TESK_INTERFACE_INTERNAL_ERROR(ENotChild)
#undef TESK_INTERFACE_INTERNAL_ERROR

} // namespace tesk
