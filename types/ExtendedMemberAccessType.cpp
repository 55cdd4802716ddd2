// ExtendedMemberAccessType: the records of "ExtendedMemberAccess" values and
// their conversion to and from the language's access values.
#include "types/ExtendedMemberAccessType.h"

#include <cstdint>

#include <tesk/COSMsgException.h>
#include <tesk/COSNameID.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/omObjectArray.h>
#include <tesk/teskGetMetaClassFromName.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "foundation/OutOfMemory.h"
#include "foundation/SchemaClassIDs.h"
#include "foundation/ScopeExit.h"

namespace tesk {

namespace {

namespace keys = component_DOVRIK::catalog_class;

constexpr const char* kTypeName = "ExtendedMemberAccess";

/// The record a value points to; the null word is the default record.
const ExtendedMemberAccess& recordOf(COSValue value)
{
    static const ExtendedMemberAccess kNothing;
    const auto* record = pointerValue<const ExtendedMemberAccess*>(value);
    return record ? *record : kNothing;
}

/// The conversion of access levels to and from their names.
const COSTypeConversion& levelConversion()
{
    const COSTypeConversion* conversion
        = COSTypeRepository::getConversion(COSNameID("any"), COSNameID("MemberAccess"));
    if (!conversion)
        throwError<InvalidTypeMsgException>("MemberAccess");
    return *conversion;
}

/// The class behind the first element of a meta.class array; null when the
/// array holds no object there, or the object's class is gone. An array that
/// keeps its class by the dispatcher's type index may have either.
COSClassI* classOfMetaClassArray(const vqArray_tag* array)
{
    if (!teskIsTESK(array) || omIsSchemaID(array) || vqIsEmpty(array))
        return nullptr;
    return cosiToClass(omGetArrayElement(array, 0));
}

std::unique_ptr<ExtendedMemberAccess> newRecord()
{
    return translateOutOfMemory([] { return std::make_unique<ExtendedMemberAccess>(); });
}

} // namespace

ExtendedMemberAccessType* ExtendedMemberAccessType::createType()
{
    auto type = std::make_unique<ExtendedMemberAccessType>();
    auto conversion = std::make_unique<MemberAccessConversionMC>();
    COSTypeRepository::addGlobalType(type.get());
    ExtendedMemberAccessType* const registered = type.release(); // its registration's now
    const COSNameID name(kTypeName);
    OnFailure unregister([&] { COSTypeRepository::removeGlobalType(name); });
    COSTypeRepository::addConversion(COSNameID("any"), name, conversion.get());
    // Like the other standard conversions, it lives as long as the process.
    conversion.release();
    return registered;
}

ExtendedMemberAccessType::ExtendedMemberAccessType()
    : defaultValue_(newRecord())
{
}

ExtendedMemberAccessType::~ExtendedMemberAccessType() = default;

const char* ExtendedMemberAccessType::getDeclarationName() const
{
    return "ExtendedMemberAccess *";
}

const char* ExtendedMemberAccessType::getName() const
{
    return kTypeName;
}

const char* ExtendedMemberAccessType::getDescription() const
{
    return "Extended access for class members";
}

COSValue ExtendedMemberAccessType::getDefaultValue() const
{
    return COSValue(defaultValue_.get());
}

COSStorageType ExtendedMemberAccessType::getStorageType() const
{
    return kPointerStorage;
}

const char* ExtendedMemberAccessType::getCategoryName() const
{
    return "Fundamental";
}

int ExtendedMemberAccessType::getSizeInBits() const
{
    return 64;
}

bool ExtendedMemberAccessType::isEqual(COSValue a, COSValue b) const
{
    return recordOf(a) == recordOf(b);
}

int ExtendedMemberAccessType::compare(COSValue a, COSValue b) const
{
    return isEqual(a, b) ? 0 : 2;
}

std::size_t ExtendedMemberAccessType::getValueSizeInBytes(COSValue) const
{
    return 8;
}

COSValue ExtendedMemberAccessType::copy(COSValue value) const
{
    const auto* record = pointerValue<const ExtendedMemberAccess*>(value);
    if (!record)
        return COSValue();
    return COSValue(translateOutOfMemory([record] { return new ExtendedMemberAccess(*record); }));
}

void ExtendedMemberAccessType::destroy(COSValue value) const
{
    delete pointerValue<ExtendedMemberAccess*>(value);
}

COSValue MemberAccessConversionMC::to(COSValue value) const
{
    const ExtendedMemberAccess& record = recordOf(value);
    if (record.access != kListedClassesAccess) {
        // The level as the unsigned word of the "MemberAccess" element type.
        const auto level = static_cast<std::uint32_t>(record.access);
        return levelConversion().to(COSValue::fromWord(level));
    }
    vqArray_tag* cell = vqCreateCellMatrix(1, record.grantedClasses.size());
    OnFailure dropCell([cell] { vqDestroyArray(cell); });
    std::size_t index = 0;
    for (const COSNameID& cls : record.grantedClasses)
        vqSetCell(cell, index++, teskGetMetaClassFromName(cls.getText()));
    return COSValue(cell);
}

COSValue MemberAccessConversionMC::from(COSValue value) const
{
    const auto* array = pointerValue<const vqArray_tag*>(value);
    std::unique_ptr<ExtendedMemberAccess> record = newRecord();
    const auto grant = [&record](COSClassI* cls) {
        translateOutOfMemory([&] { record->grantedClasses.insert(cls->getClassID()); });
    };
    if (array && array->classID() == vqCharClass) {
        const COSValue level = levelConversion().from(value);
        record->access = static_cast<MemberAccess>(static_cast<std::int32_t>(level.word()));
    } else if (vqIsScalar(array) && vqIsA(array, "meta.class")) {
        COSClassI* cls = classOfMetaClassArray(array);
        if (!cls)
            vqErrMsgId(keys::key_InvalidAccessValue());
        grant(cls);
        record->access = kListedClassesAccess;
    } else if (array && array->classID() == vqCellClass) {
        // No classes at all is the most restrictive level, not an empty list.
        record->access = vqIsEmpty(array) ? kPrivateAccess : kListedClassesAccess;
        const std::size_t count = vqGetNumberOfElements(array);
        for (std::size_t i = 0; i < count; ++i) {
            const vqArray_tag* element = vqGetCell(array, i);
            if (vqIsEmpty(element))
                continue;
            COSClassI* cls = vqIsA(element, "meta.class") ? classOfMetaClassArray(element) : nullptr;
            if (!cls)
                vqErrMsgId(keys::key_InvalidAccessListElement());
            grant(cls);
        }
    } else {
        vqErrMsgId(keys::key_InvalidAccessValue());
    }
    return COSValue(record.release());
}

} // namespace tesk
