// Helpers of the type tests: a package definition with a name only, and the typed
// enumerated-string types that start-up will register, made here over "uint32 scalar" when the
// repository has none of the name yet.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSPackage.h>
#include <tesk/COSTypeRepository.h>
#include <tesk/TypedEnumStringType.h>
#include <tesk/teskInitStandardTypesAndConversions.h>

namespace typestest {

/// A package definition that adds nothing to its package.
class NamedPackageInfo : public tesk::COSPackageInfo {
public:
    explicit NamedPackageInfo(const char* name)
        : name_(name)
    {
    }
    const char* getName() override { return name_; }
    void initializePackage(tesk::COSPackage*) override { }

private:
    const char* name_;
};

using Elements = std::initializer_list<std::pair<std::uint32_t, const char*>>;

inline tesk::COSDataTypePtr enumTypeOf(const char* name, Elements elements)
{
    if (tesk::COSInterfacePtr registered = tesk::COSTypeRepository::getType(tesk::COSNameID(name)))
        return registered;
    teskInitStandardTypesAndConversions();
    tesk::TypedEnumStringType* type
        = tesk::TypedEnumStringType::createInstance(tesk::COSDataTypePtr("uint32 scalar"), name, nullptr);
    for (const auto& [value, word] : elements)
        type->addElement(tesk::COSValue::fromWord(value), word);
    return tesk::COSDataTypePtr(name);
}

inline tesk::COSDataTypePtr memberAccessType()
{
    return enumTypeOf("MemberAccess",
        { { 0, "public" }, { 1, "protected" }, { 2, "private" }, { 3, "immutable" }, { 5, "none" } });
}

inline tesk::COSDataTypePtr connectivityType()
{
    return enumTypeOf("connectivity", { { 0, "none" }, { 1, "list" }, { 2, "leaf" }, { 3, "tree" } });
}

} // namespace typestest
