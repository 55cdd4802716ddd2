#include "foundation/NamedPackageInfo.h"
#include "foundation/NamedPackages.h"

#include <utility>

#include <tesk/COSMsgException.h>

#include "foundation/COSPackageI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {

// Moving the string cannot fail; the caller made the copy.
NamedPackageInfo::NamedPackageInfo(std::string name)
    : name_(std::move(name))
{
}

NamedPackageInfo::~NamedPackageInfo() = default;

namespace {

// The package owns its definition from the call on, also when adding fails.
NamedPackageInfo* newNamedPackageInfo(const char* name)
{
    return new NamedPackageInfo(name ? name : "");
}

} // namespace

COSPackageI* getGlobalPackage(const char* name)
{
    const COSNameID id(name);
    if (COSPackageI* package = COSPackageI::igetPackage(id))
        return package;
    COSPackage::addPackage(newNamedPackageInfo(name));
    return COSPackageI::igetPackage(id);
}

COSPackageI* getSubPackage(COSPackageI* parent, const char* name)
{
    if (!parent)
        return nullptr;
    const COSNameID id(name);
    COSInterfacePtr found = parent->igetRelativePackage(id, true);
    if (!found) {
        parent->addRelativePackage(newNamedPackageInfo(name));
        found = parent->igetRelativePackage(id, false);
    }
    return cosiToPackage(found);
}

COSPackageI* getDovrikMixinPackage()
{
    return getSubPackage(getGlobalPackage("dovrik"), "mixin");
}

} // namespace tesk
