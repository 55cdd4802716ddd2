/*
 * Converts a saved value to an array through the type repository and reads the name out of that
 * structure. Every step that finds something unexpected answers no name instead of raising an
 * error.
 */
#include "foundation/readSavedName.h"

#include <tesk/COSTypeConversion.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "foundation/ScopeExit.h"

namespace tesk {

std::optional<std::string> readSavedName(COSValue saved, const COSDataTypePtr& savedType)
{
    static const COSNameID any("any");
    const COSTypeConversion* conversion = COSTypeRepository::getConversion(any, savedType.getID());
    if (!conversion)
        return std::nullopt;
    auto* array = pointerValue<vqArray_tag*>(conversion->to(saved));
    if (!array)
        return std::nullopt;
    vqSetArrayScope(array, 0);
    // From here every return destroys the array, so the name must leave as a string copy.
    const ScopeExit dropArray([array] { vqDestroyArray(array); });
    // The array library reads fields of structures only.
    if (array->classID() != vqStructClass || vqIsEmpty(array))
        return std::nullopt;
    // A negative number means there is no such field; the name is read from element 0 alone.
    const int field = vqGetFieldNumber(array, "Name");
    const vqArray_tag* name = field < 0 ? nullptr : vqGetFieldByNumber(array, 0, field);
    if (!name || name->classID() != vqCharClass)
        return std::nullopt;
    return vqArrayToStdString(name);
}

} // namespace tesk
