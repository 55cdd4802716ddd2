// The four array types of every class: its objects in any number, and as a scalar, a vector
// and a matrix.
#include "classes/ClassTypes.h"

#include <cstddef>
#include <memory>
#include <string>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/TypedAndDimensionedArrayType.h>

#include "foundation/COSPackageI.h"
#include "foundation/OutOfMemory.h"
#include "types/ArrayTypeRegistration.h"

namespace tesk {
namespace {

struct Variant {
    const char* suffix;
    unsigned long dimensionality;
};

// After the type of any number of objects, in registration order.
constexpr Variant kVariants[] = { { " scalar", 0 }, { " vector", 1 }, { " matrix", 2 } };
constexpr std::size_t kTypesPerClass = 1 + std::size(kVariants);

// No fixed buffer: a name of any length keeps all of its characters, so that two long names
// that differ only at their ends do not give their types one name.
std::string joined(const char* first, const char* second, const char* third = "")
{
    return translateOutOfMemory([&] { return std::string(first) + second + third; });
}

// The name the class's type of that place is found under: the prefix is the full class name
// for types in the class's package, the short one for global types.
std::string lookupName(const char* prefix, std::size_t place)
{
    return place == 0 ? joined(prefix, "") : joined(prefix, kVariants[place - 1].suffix);
}

bool isTypeOfClass(const COSInterfacePtr& object, const COSNameID& className)
{
    const auto* type
        = dynamic_cast<const TypedAndDimensionedArrayType*>(COSDataTypePtrHelper().getObject(object));
    return type && type->getElementClass() == className;
}

// Only a type made for this class goes: another class's, or a built-in one of the name (that
// of a class named after an array library class), stays.
void removeTypesOfClass(const COSNameID& className, const char* prefix, std::size_t count)
{
    for (std::size_t place = 0; place < count; ++place) {
        const COSInterfacePtr found
            = COSTypeRepository::getType(COSNameID(lookupName(prefix, place).c_str()));
        if (isTypeOfClass(found, className))
            removeType(COSDataTypePtr(found));
    }
}

void registerClassType(
    std::unique_ptr<TypedAndDimensionedArrayType> type, COSPackage* package, const char* name)
{
    if (package)
        addNewType(type.get(), package, name);
    else
        addNewType(type.get(), nullptr, nullptr);
    type.release(); // it belongs to its registration now
}

} // namespace

void teskRemoveClassType(COSNameID className)
{
    const char* text = className.getText();
    if (!text || !*text)
        return;
    COSNameID packageID;
    COSNameID shortName;
    COSPackageI::getPackageAndTypeIDs(text, packageID, shortName);
    removeTypesOfClass(className, text, kTypesPerClass);
    // A class whose package was not registered when its types were made has them globally,
    // under its short name.
    if (!packageID.isEmpty())
        removeTypesOfClass(className, shortName.getText(), kTypesPerClass);
}

bool isClassDataType(const COSDataType* type)
{
    return dynamic_cast<const TypedAndDimensionedArrayType*>(type) != nullptr;
}

} // namespace tesk

void teskAddClassType(const char* className)
{
    using namespace tesk;

    if (!className || !*className)
        return;
    const COSNameID fullName(className);
    if (COSTypeRepository::getType(fullName))
        return;
    COSNameID packageID;
    COSNameID shortName;
    COSPackageI::getPackageAndTypeIDs(className, packageID, shortName);
    COSPackage* package = packageID.isEmpty() ? nullptr : COSPackage::getPackage(packageID);
    // Without its package the types are global under the short names: that is where they are.
    if (!package && !packageID.isEmpty() && isTypeOfClass(COSTypeRepository::getType(shortName), fullName))
        return;

    const char* shortText = shortName.getText();
    std::size_t registered = 0;
    try {
        registerClassType(std::make_unique<TypedAndDimensionedArrayType>(shortText, 0, fullName, className),
            package, className);
        ++registered;
        for (const Variant& variant : kVariants) {
            const std::string name = joined(shortText, variant.suffix);
            // Made by joined in both cases: a plain copy of a long name would fail with the
            // standard library's error instead of ours.
            const std::string qualified = packageID.isEmpty()
                ? joined(name.c_str(), "")
                : joined(packageID.getText(), ".", name.c_str());
            registerClassType(std::make_unique<TypedAndDimensionedArrayType>(
                                  name.c_str(), variant.dimensionality, 0, fullName, qualified.c_str()),
                package, qualified.c_str());
            ++registered;
        }
    } catch (...) {
        // All four or none: with only the first of them registered the test above would take
        // the class's types for made, and the others would never come.
        try {
            removeTypesOfClass(fullName, package ? className : shortText, registered);
        } catch (...) {
            // The first error is the one to report; what could not be taken out goes with the
            // class.
        }
        throw;
    }
}
