// TypedEnumStringType: making and removing a typed enumerated-string type
// with its registrations.
#include <tesk/TypedEnumStringType.h>

#include <cstring>
#include <memory>
#include <string>

#include <resource/BaseMsgID.h>
#include <tesk/COSMsgException.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>
#include <vq/vq.h>

#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"
#include "types/TypedEnumStringTypeI.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

/// A type name split at its last dot: the type's own name after it, the
/// package's name before it (empty for an undotted name). Null reads as "".
struct DottedName {
    const char* full;
    const char* own;
    std::string package;
};

DottedName split(const char* name)
{
    const char* full = name ? name : "";
    const char* dot = std::strrchr(full, '.');
    if (!dot)
        return { full, full, {} };
    return { full, dot + 1, translateOutOfMemory([&] { return std::string(full, dot); }) };
}

/// Removes the pair's conversion and deletes it, when it is one of ours:
/// the pair of a name that is no typed enumerated string keeps its owner's.
template <typename Conversion>
void deleteConversion(const COSNameID& representation, const COSNameID& name)
{
    auto* conversion = dynamic_cast<Conversion*>(COSTypeRepository::getConversion(representation, name));
    if (!conversion)
        return;
    COSTypeRepository::removeConversion(representation, name);
    delete conversion;
}

} // namespace

TypedEnumStringType* TypedEnumStringType::createInstance(
    COSDataTypePtr elementType, const char* name, const char* description)
{
    const DottedName parts = split(name);
    COSPackage* package = nullptr;
    if (std::strchr(parts.full, '.')) {
        package = COSPackage::getPackage(COSNameID(parts.package.c_str()));
        if (!package)
            vqErrMsgId(keys::key_UndefinedPackageForEnumType(parts.package, parts.full));
    }
    // Every operation of the type forwards to its element type.
    if (!COSDataTypePtrHelper().getObject(elementType))
        throwError<InvalidTypeMsgException>(parts.full);

    auto type = std::make_unique<TypedEnumStringTypeI>(std::move(elementType), parts.own, description);
    auto toArray = std::make_unique<TypedEnumStringTypeMC>(type.get());
    auto toString = std::make_unique<TypedEnumStringTypeSC>(type.get());
    if (package)
        package->addType(type.get());
    else
        COSTypeRepository::addGlobalType(type.get());
    TypedEnumStringTypeI* const registered = type.release(); // its registration's now

    const COSNameID fullName(parts.full);
    const COSNameID any("any");
    const COSNameID string("string");
    // A conversion that cannot be entered takes the whole type back out.
    OnFailure unregister([&] {
        COSTypeRepository::removeConversion(any, fullName);
        COSTypeRepository::removeConversion(string, fullName);
        if (package)
            package->removeType(COSDataTypePtr(fullName));
        else
            COSTypeRepository::removeGlobalType(fullName);
    });
    COSTypeRepository::addConversion(any, fullName, toArray.get());
    COSTypeRepository::addConversion(string, fullName, toString.get());
    // Held by the repository from here on, deleted by destroyInstance.
    toArray.release();
    toString.release();
    return registered;
}

void TypedEnumStringType::destroyInstance(COSNameID name)
{
    const DottedName parts = split(name.getText());
    const bool dotted = std::strchr(parts.full, '.') != nullptr;
    COSPackage* package = nullptr;
    if (dotted) {
        package = COSPackage::getPackage(COSNameID(parts.package.c_str()));
        if (!package)
            vqErrMsgId(keys::key_UndefinedPackageRemovingEnumType(parts.package, parts.full));
    }
    const COSDataTypePtr type(name);
    if (!dynamic_cast<TypedEnumStringTypeI*>(COSDataTypePtrHelper().getObject(type)))
        return;
    if (package)
        package->removeType(type);
    else
        COSTypeRepository::removeGlobalType(name);
    deleteConversion<TypedEnumStringTypeMC>(COSNameID("any"), name);
    deleteConversion<TypedEnumStringTypeSC>(COSNameID("string"), name);
}

} // namespace tesk
