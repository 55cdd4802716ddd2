// The read-only lists of a package's meta object that leave out what the package "meta" hides:
// its functions and classes, as object arrays or as cells of 1-by-1 arrays.
#pragma once

#include <tesk/COSInterface.h>

#include "classes/COSClassI.h"
#include "foundation/COSPackageI.h"
#include "meta/COSPropReadOnlyTempArray.h"

namespace tesk {

/// Lists the members whose meta objects hold an M; in the package "meta" only the visible ones.
template <class M>
struct ListVisibleInMeta {
    static bool isListed(const COSPackageI& package, COSInterface* element)
    {
        const auto* member
            = element ? static_cast<const M*>(element->getData(MemberMetaClass<M>::id())) : nullptr;
        return member && (!isMetaPackage(&package) || member->isVisible());
    }
};

/// Lists the classes behind the meta objects; those of the package "meta" only when not hidden.
struct ListClassesVisibleInMeta {
    static bool isListed(const COSPackageI&, COSInterface* element)
    {
        auto* cls = element ? static_cast<COSClassI*>(element->getData(getSchemaClassClassID())) : nullptr;
        return cls && (listsHiddenMembers(*cls) || !cls->isHidden());
    }
};

template <class C, class M>
using COSPropReadOnlyTempObjectArrayWithVis = COSPropReadOnlyTempObjectArray<C, M, ListVisibleInMeta<M>>;
template <class C, class M>
using COSPropReadOnlyTempArrayWithVis
    = COSPropReadOnlyCellList<COSPropReadOnlyTempObjectArrayWithVis<C, M>, kPackageListWord>;

using COSPropReadOnlyTempObjectArrayWithVisForClass
    = COSPropReadOnlyTempObjectArray<COSPackageI, COSClassI, ListClassesVisibleInMeta>;
using COSPropReadOnlyTempArrayWithVisForClass
    = COSPropReadOnlyCellList<COSPropReadOnlyTempObjectArrayWithVisForClass, kPackageListWord>;

} // namespace tesk
