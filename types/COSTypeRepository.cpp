// COSTypeRepository: the static face of the context's type repository.
#include <tesk/COSTypeRepository.h>

#include <cstring>

#include "foundation/COSPackageI.h"
#include "types/COSTypeRepositoryI.h"

namespace tesk {

void COSTypeRepository::addGlobalType(COSDataType* type)
{
    igetThreadTypeRepository()->addType(type);
}

COSInterfacePtr COSTypeRepository::getType(COSNameID name)
{
    if (COSInterface* object = igetThreadTypeRepository()->findType(name))
        return COSInterfacePtr(object);
    // A dotted name that is not global may be a type of the package its
    // prefix names, which may have to be loaded first.
    const char* text = name.getText();
    if (!text || !std::strchr(text, '.'))
        return nullptr;
    COSPackageI* package = COSPackageI::igetPackage(COSPackageI::getPackageID(text));
    return package ? package->getRelativeType(name) : nullptr;
}

void COSTypeRepository::removeGlobalType(COSNameID name)
{
    igetThreadTypeRepository()->removeType(name);
}

COSIterator COSTypeRepository::getGlobalTypes()
{
    return igetThreadTypeRepository()->getTypes();
}

void COSTypeRepository::addConversion(COSNameID first, COSNameID second, COSTypeConversion* conversion)
{
    igetThreadTypeRepository()->addConversion(first, second, conversion);
}

COSTypeConversion* COSTypeRepository::getConversion(COSNameID first, COSNameID second)
{
    return igetThreadTypeRepository()->getConversion(first, second);
}

void COSTypeRepository::removeConversion(COSNameID first, COSNameID second)
{
    igetThreadTypeRepository()->removeConversion(first, second);
}

} // namespace tesk
