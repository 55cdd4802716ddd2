// Marking an object array while it is assigned into, so that its copies share value objects.
#pragma once

#include <tesk/Export.h>

struct vqArray_tag;

namespace tesk {

/// Marks an ordinary object array of this system for the life of the scope:
/// a copy made of it meanwhile shares its value objects instead of copying
/// them. An array of scope 4, an array already marked and any other array
/// are left as they are.
class TESK_API MarkedArrayForAssignment {
public:
    explicit MarkedArrayForAssignment(vqArray_tag* array);
    ~MarkedArrayForAssignment();
    MarkedArrayForAssignment(const MarkedArrayForAssignment&) = delete;
    MarkedArrayForAssignment& operator=(const MarkedArrayForAssignment&) = delete;

private:
    vqArray_tag* array_ = nullptr;
};

} // namespace tesk

/// Clears the assignment mark of an object array of this system; any other
/// array is left as it is.
TESK_API void omUnmarkArrayForAssignment(vqArray_tag* array);
