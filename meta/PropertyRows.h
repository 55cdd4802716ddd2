// PropertyRows: how a meta-class adds its properties, and the attribute words its rows share.
#pragma once

#include <cstdint>
#include <utility>

#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPropInfo.h>

#include "meta/COSClassTemplates.h"
#include "meta/COSPropT.h"

namespace tesk {

namespace rowWords {

/// A plain attribute: default, copied, observable, inspected and listed.
inline constexpr std::uint32_t kAttribute = COSPropT::kDefaultAllowed | COSPropT::kCopyAllowed
    | COSPropT::kListenerGetAllowed | COSPropT::kListenerSetAllowed | COSPropT::kInspectAllowed
    | COSPropT::kVisible;
static_assert(kAttribute == 3012);
/// An attribute out of sight: neither inspected nor listed.
inline constexpr std::uint32_t kHidden = kAttribute & ~(COSPropT::kInspectAllowed | COSPropT::kVisible);
static_assert(kHidden == 452);
/// Made afresh on each read, never saved with its object.
inline constexpr std::uint32_t kTransient = kAttribute | COSPropT::kTransient;
static_assert(kTransient == 3044);
/// Out of the listing and never saved, but still inspected.
inline constexpr std::uint32_t kHiddenTransient = kHidden | COSPropT::kTransient | COSPropT::kInspectAllowed;
static_assert(kHiddenTransient == 996);
/// Out of sight and never saved.
inline constexpr std::uint32_t kHiddenUninspectedTransient = kHidden | COSPropT::kTransient;
static_assert(kHiddenUninspectedTransient == 484);
/// An old attribute name: settable but out of sight.
inline constexpr std::uint32_t kDeprecated = (kAttribute & ~COSPropT::kVisible) | COSPropT::kDependent;
static_assert(kDeprecated == 9156);

} // namespace rowWords

/// Adds the rows of one class, each with its type looked up first.
class PropertyRows {
public:
    explicit PropertyRows(COSClass* cls)
        : cls_(cls)
        , classID_(cls->getClassID())
    {
    }

    template <class Implementation, class... Arguments>
    void add(const char* name, const char* typeName, Arguments&&... arguments)
    {
        COSDataTypePtr type = findKitPropertyType(*cls_, COSNameID(typeName));
        // The class owns the description from this call on.
        cls_->addProperty(static_cast<COSPropInfo*>(new Implementation(
            classID_, COSNameID(name), std::move(type), std::forward<Arguments>(arguments)...)));
    }

private:
    COSClass* cls_;
    COSNameID classID_;
};

} // namespace tesk
