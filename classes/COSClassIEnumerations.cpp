// Enumeration members of a class: the table from member name to meta object,
// and the value lookup that answers which member has a given value.
#include "classes/COSClassI.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <tesk/COSEnumInfo.h>
#include <tesk/COSIterator.h>
#include <tesk/COSMsgException.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/EnumLookup.h"
#include "classes/omObjectArrayI.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {
namespace {

/// The array library's class of the element type T, and its name for errors.
template <typename T>
struct Builtin;
#define TESK_BUILTIN_CLASS(Type, ID, Name)                                                                   \
    template <>                                                                                              \
    struct Builtin<Type> {                                                                                   \
        static constexpr vqClassID id = ID;                                                                  \
        static constexpr const char* name = Name;                                                            \
    };
TESK_BUILTIN_CLASS(bool, vqLogicalClass, "logical")
TESK_BUILTIN_CLASS(double, vqDoubleClass, "double")
TESK_BUILTIN_CLASS(float, vqSingleClass, "single")
TESK_BUILTIN_CLASS(signed char, vqInt8Class, "int8")
TESK_BUILTIN_CLASS(unsigned char, vqUint8Class, "uint8")
TESK_BUILTIN_CLASS(short, vqInt16Class, "int16")
TESK_BUILTIN_CLASS(unsigned short, vqUint16Class, "uint16")
TESK_BUILTIN_CLASS(int, vqInt32Class, "int32")
TESK_BUILTIN_CLASS(unsigned int, vqUint32Class, "uint32")
TESK_BUILTIN_CLASS(long long, vqInt64Class, "int64")
TESK_BUILTIN_CLASS(unsigned long long, vqUint64Class, "uint64")
#undef TESK_BUILTIN_CLASS

/// The built-in array behind the value, checked to hold element index of the
/// lookup's class, so that reading it stays inside the data: a value of
/// another class (or none) is refused as of the wrong class, an index past
/// its elements as the array library refuses one.
template <typename T>
const vqArray_tag* builtinElementArray(const vqArray_tag* value, std::uint64_t index)
{
    const vqArray_tag* data = value ? omGetUnderlyingArray(value) : nullptr;
    if (!data || data->classID() != Builtin<T>::id)
        throwError<RequireClassMsgException>(Builtin<T>::name);
    needElementIndex(data, index);
    return data;
}

template <typename T>
std::complex<T> complexElement(const vqArray_tag* data, std::uint64_t index)
{
    T const real = static_cast<const T*>(vqGetData(data))[index];
    const auto* imaginary = static_cast<const T*>(vqGetImagData(data));
    return std::complex<T>(real, imaginary ? imaginary[index] : T());
}

/// The complex lookup of the first element type whose class is the ID, or null.
template <typename T, typename... Rest>
std::unique_ptr<EnumLookup> complexLookupFor(int builtinClassID)
{
    if (builtinClassID == Builtin<T>::id)
        return std::make_unique<BuiltinComplexEnumLookup<T>>();
    if constexpr (sizeof...(Rest) > 0)
        return complexLookupFor<Rest...>(builtinClassID);
    else
        return nullptr;
}

} // namespace

// The lookups.

GenericEnumLookup::GenericEnumLookup()
    : table_(kEnumLookupBucketCount, COSNameID())
{
}

void GenericEnumLookup::addValue(vqArray_tag* value, COSNameID name)
{
    if (vqGetNumberOfElements(value) == 0)
        return;
    COSInterface* const object = omGetArrayElement(value, 0);
    if (!table_.find(object))
        table_.put(object, name);
}

COSNameID GenericEnumLookup::lookupByValue(const vqArray_tag* value, std::uint64_t index)
{
    // omGetArrayElement refuses what is not an object array and indices beyond it.
    return table_.get(omGetArrayElement(value, index));
}

template <typename T>
void BuiltinEnumLookup<T>::addValue(vqArray_tag* value, COSNameID name)
{
    if (vqGetNumberOfElements(value) == 0)
        return;
    const vqArray_tag* data = builtinElementArray<T>(value, 0);
    T const key = vqGetLogicals(data)[0];
    if (!table_.find(key))
        table_.put(key, name);
}

template <typename T>
COSNameID BuiltinEnumLookup<T>::lookupByValue(const vqArray_tag* value, std::uint64_t index)
{
    const vqArray_tag* data = builtinElementArray<T>(value, index);
    return table_.get(vqGetLogicals(data)[index]);
}

template <typename T>
void BuiltinComplexEnumLookup<T>::addValue(vqArray_tag* value, COSNameID name)
{
    if (vqGetNumberOfElements(value) == 0)
        return;
    const std::complex<T> key = complexElement<T>(builtinElementArray<T>(value, 0), 0);
    if (!table_.find(key))
        table_.put(key, name);
}

template <typename T>
COSNameID BuiltinComplexEnumLookup<T>::lookupByValue(const vqArray_tag* value, std::uint64_t index)
{
    return table_.get(complexElement<T>(builtinElementArray<T>(value, index), index));
}

template class BuiltinEnumLookup<bool>;
template class BuiltinComplexEnumLookup<double>;
template class BuiltinComplexEnumLookup<float>;
template class BuiltinComplexEnumLookup<signed char>;
template class BuiltinComplexEnumLookup<unsigned char>;
template class BuiltinComplexEnumLookup<short>;
template class BuiltinComplexEnumLookup<unsigned short>;
template class BuiltinComplexEnumLookup<int>;
template class BuiltinComplexEnumLookup<unsigned int>;
template class BuiltinComplexEnumLookup<long long>;
template class BuiltinComplexEnumLookup<unsigned long long>;

std::unique_ptr<EnumLookup> makeEnumLookup(int builtinClassID)
{
    if (builtinClassID == vqLogicalClass)
        return std::make_unique<BuiltinEnumLookup<bool>>();
    std::unique_ptr<EnumLookup> numeric = complexLookupFor<double, float, signed char, unsigned char, short,
        unsigned short, int, unsigned int, long long, unsigned long long>(builtinClassID);
    return numeric ? std::move(numeric) : std::make_unique<GenericEnumLookup>();
}

// The class's tables.

void COSClassI::fillOutEnumTable()
{
    // Only the class's own members: an enumeration's members are not inherited.
    COSIterator members = COSIterator::childrenOf(enumerationList_);
    while (members.hasMoreElements())
        addEnumToTable(members.nextElement(), nullptr, true);
}

void COSClassI::addEnumToTable(COSInterface* member, void*, bool)
{
    COSEnumInfo* description = cosiToEnum(member);
    if (!description)
        return;
    const COSNameID name(description->getName());
    COSInterface*& entry = enumerationTable_[name];
    if (entry)
        throwError<DuplicateEnumMsgException>(name.getText(), classID_.getText());
    entry = member;
    PropertyAttributes& record = memberAttributes_[name];
    record.bits = static_cast<std::uint8_t>(
        (record.bits | PropertyAttributes::kTakenByThisClass | PropertyAttributes::kEnumerationMember)
        & ~PropertyAttributes::kTakenByMethod);
}

void COSClassI::fillOutEnumLookupTable()
{
    COSIterator members = COSIterator::childrenOf(enumerationList_);
    if (!members.hasMoreElements())
        return; // no members: the lookup and the longest name stay as they were
    enumLookup_ = makeEnumLookup(getBaseBuiltinClassVqID());
    std::size_t longest = 0;
    while (members.hasMoreElements()) {
        COSEnumInfo* description = cosiToEnum(members.nextElement());
        if (!description)
            continue;
        const char* name = description->getName();
        longest = std::max(longest, name ? std::strlen(name) : std::size_t { 0 });
        enumLookup_->addValue(description->getValue(), COSNameID(name));
    }
    longestEnumName_ = longest;
}

void COSClassI::clearEnumTables()
{
    enumerationTable_.clear();
    enumLookup_.reset();
    longestEnumName_ = 0;
}

} // namespace tesk
