// The members of meta.package: the name, member lists and containing package of a package's
// meta object, the lookups fromName and getAllPackages, and its base.
#include <cstddef>

#include <tesk/COSClass.h>
#include <tesk/COSNameID.h>
#include <tesk/MemberAccess.h>

#include "foundation/COSGenericPackageI.h"
#include "foundation/COSPackageI.h"
#include "meta/COSPropGeneric.h"
#include "meta/COSPropReadOnlyTempArray.h"
#include "meta/COSPropReadOnlyTempArrayWithVis.h"
#include "meta/ClassMemberContainerPI.h"
#include "meta/PackageContainerPI.h"
#include "meta/PackageLookupMI.h"
#include "meta/PropertyRows.h"
#include "meta/SchemaPackage.h"

namespace tesk {

template <>
COSGenericPackageI* getGenericObject<COSPackageI, COSGenericPackageI>(COSPackageI* described)
{
    if (!described)
        return nullptr;
    for (std::size_t i = 0, n = described->getNumberOfInfos(); i < n; ++i) {
        if (auto* generic = dynamic_cast<COSGenericPackageI*>(described->getInfo(i)))
            return generic;
    }
    return nullptr;
}

void SchemaPackage::initializeClass(COSClass* cls, const COSClient* /*client*/)
{
    using namespace rowWords;
    using Described = COSPackageI;
    // The name's getter, apart from the dotted-name splitter of the same name.
    constexpr COSNameID (Described::*packageID)() const = &Described::getPackageID;
    const MemberAccess pub = kPublicAccess, priv = kPrivateAccess;
    PropertyRows rows(cls);
    rows.add<COSPropGenericGetID<Described>>("Name", "string", pub, priv, kAttribute, nullptr, packageID);
    rows.add<COSPropReadOnlyTempArrayWithVisForClass>(
        "Classes", "any", pub, priv, kHiddenUninspectedTransient, nullptr, &Described::loadAndGetClasses);
    rows.add<COSPropReadOnlyTempArrayWithVis<Described, COSMethodInfo>>(
        "Functions", "any", pub, priv, kHiddenUninspectedTransient, nullptr, &Described::loadAndGetFunctions);
    rows.add<COSPropReadOnlyTempArray<Described, Described>>(
        "Packages", "any", pub, priv, kHiddenUninspectedTransient, nullptr, &Described::loadAndGetPackages);
    rows.add<COSPropReadOnlyTempObjectArrayWithVisForClass>(
        "ClassList", "any", pub, priv, kTransient, nullptr, &Described::loadAndGetClasses);
    rows.add<COSPropReadOnlyTempObjectArrayWithVis<Described, COSMethodInfo>>(
        "FunctionList", "any", pub, priv, kTransient, nullptr, &Described::loadAndGetFunctions);
    rows.add<COSPropReadOnlyTempObjectArray<Described, Described>>(
        "PackageList", "any", pub, priv, kTransient, nullptr, &Described::loadAndGetPackages);
    rows.add<PackageContainerPI>(
        "ContainingPackage", "meta.package", pub, priv, ClassMemberContainerPI::kAttributes, nullptr);
    cls->addMethod(new PackageFromNameMI());
    cls->addMethod(new PackageGetAllPackagesMI());
    cls->addSuperclass(COSNameID("meta.MetaData"), true, 0, true);
}

} // namespace tesk
