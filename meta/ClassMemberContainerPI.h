// ClassMemberContainerPI: the DefiningClass property of member meta objects.
#pragma once

#include <cstdint>

#include "meta/COSPropT.h"

namespace tesk {

/// Reads, from a meta.property, meta.method or meta.event object, the
/// meta.class object of the class that defines the member, as a new 1-by-1
/// object array that releaseValue destroys; null when the member hangs
/// under no class. Storing does nothing: only the system may set it.
class ClassMemberContainerPI : public COSPropT {
public:
    /// DefaultAllowed, GetObservable, SetObservable, InspectAllowed,
    /// Visible, Dependent: the word the meta-classes give it.
    static constexpr std::uint32_t kAttributes = kDefaultAllowed | kListenerGetAllowed | kListenerSetAllowed
        | kInspectAllowed | kVisible | kDependent;
    static_assert(kAttributes == 11140);

    using COSPropT::COSPropT;

    COSValue getValue(COSInterface* member) override;
    void setValue(COSInterface*, COSValue) override { }
    void releaseValue(COSInterface*, COSValue value) override;
};

} // namespace tesk
