// MethodData and MethodsAttributes: the record of all definitions of one method name.
#pragma once

#include <cstdint>

namespace tesk {

class COSClass;
class COSMethodInfo;

/// The summary of the definitions of one name.
struct MethodsAttributes {
    enum Flags : std::uint8_t {
        kAllLanguageDefined = 1u << 0,
        kAllPublic = 1u << 1,
        kOwnPrivate = 1u << 2,
        kInheritedPrivate = 1u << 3,
        kHasProtected = 1u << 4,
    };

    COSMethodInfo* publicMethod = nullptr;
    COSClass* publicMethodClass = nullptr;
    std::uint32_t definitionCount = 0;
    /// A fresh record counts as all language-defined and all public.
    std::uint8_t flags = kAllLanguageDefined | kAllPublic;
};

/// The entry of a class's method table for one name. The default record of
/// a table is stale: entries a lookup creates from it are never added to.
struct MethodData {
    bool stale = false;
    MethodsAttributes attributes;

    static MethodData staleRecord()
    {
        MethodData record;
        record.stale = true;
        return record;
    }
};

}  // namespace tesk
