// PropertyGateMemo: what the gate of get and set last found for a few property objects.
#pragma once

#include <cstddef>
#include <cstdint>

#include <tesk/MemberAccess.h>

#include "classes/COSClassI.h"
#include "objects/COSInterfaceI.h"

namespace tesk {

class COSGenericPropI;
class COSPropInfo;

/// The description behind a property object and the class whose member it is, for the last
/// property objects the gate of get and set asked about. Both answers follow from the class,
/// the data blocks and the parent links of the property and of the objects above it, and from
/// the classes alive, so every entry is dropped once an object may have changed one of those,
/// has begun its destruction or has gone, or once a class has gone. Only objects of
/// meta.property itself are kept, and only over links the library keeps: a connector answers
/// links without telling, and another meta-class may describe its objects otherwise.
class PropertyGateMemo {
public:
    struct Found {
        COSPropInfo* description;
        COSClassI* memberClass;
        /// The description's own access records, when it is a generic one (whose records are
        /// final); null otherwise.
        const ExtendedMemberAccess* getAccess;
        const ExtendedMemberAccess* setAccess;
        /// The description, when it is of exactly the generic kind (nothing overrides its read
        /// or release); null otherwise.
        COSGenericPropI* plain;
    };

    /// The answers kept for the property object, or null (always for the empty pointer, which an
    /// unused slot holds).
    static const Found* find(const COSInterface* property) noexcept
    {
        const Entry& entry = entries_[slotOf(property)];
        return property && entry.property == property && isCurrent() ? &entry.found : nullptr;
    }

    /// Finds the answers for the property object as the gate does, and keeps them when they
    /// may be kept. Raises InvalidHandleMsgException for an object that describes no property.
    static Found look(COSInterface* property);

private:
    struct Entry {
        const COSInterface* property;
        Found found;
    };

    static constexpr std::size_t kSlots = 8;

    static std::size_t slotOf(const COSInterface* property) noexcept
    {
        return (reinterpret_cast<std::uintptr_t>(property) >> 4) % kSlots;
    }
    static void keep(COSInterface* property, const Found& found);
    static bool isCurrent() noexcept
    {
        return structure_ == COSInterfaceI::getStructureCount()
            && destruction_ == COSInterfaceI::getDestructionCount() && tables_ == COSClassI::getTablesStamp();
    }

    static inline Entry entries_[kSlots] {}; // zero: no property
    static inline std::uint64_t structure_ = 0;
    static inline std::uint64_t destruction_ = 0;
    static inline std::uint64_t tables_ = 0;
};

} // namespace tesk
