// MethodData and MethodsAttributes: the record of all definitions of one method name.
#pragma once

#include <cstdint>

#include <tesk/COSMethodInfo.h>
#include <tesk/COSMethodList.h>

namespace tesk {

class COSClass;
class COSInterface;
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

    void clear(Flags flag) { flags = static_cast<std::uint8_t>(flags & ~flag); }
};

/// The entry of a class's method table for one name. Copies share the list
/// storage. The default record of a table is stale: entries a lookup creates
/// from it share its storage and are never added to.
struct MethodData {
    /// What validateNewMethod tells addMethod to do with a definition.
    enum Validation : int {
        kStore = 0,
        kOverridden = 1,
        kConflict = 2,
    };

    bool stale = false;
    MethodsAttributes attributes;
    /// Made by the class itself, every access level; a package's functions.
    COSMethodListI ownDefinitions;
    COSMethodListI publicDefinitions;
    COSMethodListI publicAndProtectedDefinitions;
    /// Public, protected and listed-classes definitions, and the class's own
    /// private ones.
    COSMethodListI accessibleDefinitions;
    COSConflictMethodListI conflicts;

    static MethodData staleRecord()
    {
        MethodData record;
        record.stale = true;
        return record;
    }

    /// Offers one definition to the record; a package offers its functions
    /// as own members.
    void addMethod(COSInterface* method, bool ownMember);
    /// Tests a new definition against the accessible ones and raises the
    /// overriding errors. unrelated receives the last definition met from a
    /// class unrelated to cls.
    int validateNewMethod(COSMethodInfo* description, COSClass* cls, COSMethodInfo** unrelated);
    /// Raises the ambiguity error for a conflict that is left once every
    /// definition is in, and tells whether an abstract definition is visible.
    bool resolveConflictsAndAbstract(COSClass* cls);

private:
    /// Puts the definition in the list, replacing the entry it overrides;
    /// answers whether it replaced one.
    static bool place(COSMethodListI& list, COSInterface* method);
    void placeCounting(COSInterface* method);
    /// The access and language flags of a definition that is stored nowhere.
    void noteAttributesOnly(COSMethodInfo* description, bool ownMember);
};

/// Whether the candidate overrides the entry: it overrides every signature,
/// or its signature equals the entry's.
bool signaturesMatch(const COSMethodInfo* candidate, const COSMethodInfo* entry);

/// Methods written in the environment's language, and package functions of
/// package folders. Inline: every call asks both of the method it checks.
inline bool omIsMMethodInfo(const COSMethodInfo* description)
{
    return description && description->isLanguageDefinedKind();
}
/// The functions that package folders supply.
inline bool omIsPackageFunctionInfo(const COSMethodInfo* description)
{
    return description && description->isPackageFunctionKind();
}

} // namespace tesk
