#include "types/ArrayTypeRegistration.h"

#include <cstring>

#include <tesk/COSArrayDataType.h>
#include <tesk/COSDictionary.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>

#include "foundation/COSPackageI.h"

namespace tesk {
namespace {

// Holders of a plain pointer to the array type registered under the name look it up again.
void markReplaced(const COSNameID& name)
{
    auto* arrayType
        = dynamic_cast<COSArrayDataType*>(COSDataTypePtrHelper().getObject(COSTypeRepository::getType(name)));
    if (arrayType)
        arrayType->clearCurrent();
}

} // namespace

void addNewType(COSDataType* type, COSPackage* package, const char* name)
{
    markReplaced(COSNameID(name ? name : type->getName()));
    if (package)
        package->addType(type);
    else
        COSTypeRepository::addGlobalType(type);
}

void removeType(COSDataTypePtr type)
{
    const COSNameID id = type.getID();
    markReplaced(id);
    const char* text = id.getText();
    const char* dot = text ? std::strrchr(text, '.') : nullptr;
    if (!dot) {
        COSTypeRepository::removeGlobalType(id);
        return;
    }
    const auto prefix = static_cast<unsigned long>(dot - text);
    if (COSPackageI* package = COSPackageI::igetPackage(COSDictionary::getNameID(text, 0, prefix)))
        package->removeType(type);
}

} // namespace tesk
