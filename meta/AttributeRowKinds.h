// AttributeRowKinds: the row kinds of a member meta-class's table over the described and the
// editable description, and the name and description rows every member meta-class begins with.
#pragma once

#include <tesk/MemberAccess.h>

#include "meta/COSPropGeneric.h"
#include "meta/PropertyRows.h"

namespace tesk {

/// The row kinds over the described description T and its editable form G.
template <class T, class G>
struct AttributeRowKinds {
    using ReadOnlyText = COSPropGenericGetOnly<T, const char*>;
    using Text = COSPropGeneric<T, G, const char*>;
    using Flag = COSPropGeneric<T, G, bool>;
    using Access = COSAccessProp<T, G>;
    using Reverse = COSPropGenericReverse<T, G>;
    template <class Key>
    using Deprecated = COSPropGenericDeprecated<T, G, bool, Key>;
};

/// Adds a read-only "Name" and the two descriptions, all plain attributes.
template <class T, class G>
void addNameAndDescriptions(PropertyRows& rows)
{
    using Kinds = AttributeRowKinds<T, G>;
    rows.add<typename Kinds::ReadOnlyText>(
        "Name", "string", kPublicAccess, kPrivateAccess, rowWords::kAttribute, nullptr, &T::getName);
    rows.add<typename Kinds::Text>("Description", "string", kPublicAccess, kPublicAccess,
        rowWords::kAttribute, nullptr, &T::getDescription, &G::setDescription);
    rows.add<typename Kinds::Text>("DetailedDescription", "string", kPublicAccess, kPublicAccess,
        rowWords::kAttribute, nullptr, &T::getDetailedDescription, &G::setDetailedDescription);
}

} // namespace tesk
