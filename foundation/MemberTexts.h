// MemberTexts: the name and the two description texts of a member or class
// description, and the copying of its access records.
#pragma once

#include <tesk/COSString.h>
#include <tesk/MemberAccess.h>

#include "foundation/OutOfMemory.h"

namespace tesk {

/// The texts are handed out borrowed, null when there is none; a null text
/// given to a setter clears it.
struct MemberTexts {
    COSString name;
    COSString description;
    COSString detailedDescription;

    explicit MemberTexts(COSString memberName)
        : name(std::move(memberName))
    {
    }
    void setDescription(const char* text) { description = COSString(text); }
    void setDetailedDescription(const char* text) { detailedDescription = COSString(text); }
};

/// Replaces the level and both class sets of a member's access record;
/// COSOutOfMemoryException when the sets cannot be copied, leaving the
/// record unchanged.
inline void assignAccess(ExtendedMemberAccess& target, const ExtendedMemberAccess& source)
{
    translateOutOfMemory([&] {
        ExtendedMemberAccess copy(source);
        target = std::move(copy);
    });
}

} // namespace tesk
