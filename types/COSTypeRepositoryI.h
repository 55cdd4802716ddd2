// COSTypeRepositoryI: the per-context repository of data types and conversions.
#pragma once

#include <cstdint>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSIterator.h>
#include <tesk/COSNameID.h>
#include <tesk/Hashtable.h>
#include <tesk/TypePair.h>

namespace tesk {

class COSDataType;
class COSInterface;
class COSTypeConversion;

/// Held by value in the context. The registered types' meta objects are the
/// children of one meta.TypeList object, whose child links keep them alive;
/// the tables hold borrowed pointers only (the conversions belong to whoever
/// registered them).
class COSTypeRepositoryI {
public:
    static constexpr std::uint32_t kTypeBucketCount = 51;
    static constexpr std::uint32_t kConversionBucketCount = 5003;

    COSTypeRepositoryI();
    COSTypeRepositoryI(const COSTypeRepositoryI&) = delete;
    COSTypeRepositoryI& operator=(const COSTypeRepositoryI&) = delete;

    /// Registers the type under its own name as a new meta.type object, the
    /// last child of the type list. Raises TypeRedefinedMsgException when the
    /// name is taken (InvalidTypeMsgException for no type); on any failure
    /// the type stays the caller's.
    void addType(COSDataType* type);
    /// The meta object registered under exactly this name, or null.
    COSInterface* findType(const COSNameID& name) const { return types_.get(name); }
    /// Takes the name's entry out and detaches its meta object from the list;
    /// an unknown name changes nothing.
    void removeType(const COSNameID& name);
    /// A breadth-only walk over the list's children, in registration order.
    COSIterator getTypes();

    void addConversion(const COSNameID& first, const COSNameID& second, COSTypeConversion* conversion);
    COSTypeConversion* getConversion(const COSNameID& first, const COSNameID& second) const;
    void removeConversion(const COSNameID& first, const COSNameID& second);

    /// A new meta.type object (allocated, not in any list) whose data is the
    /// type. The object owns the type from here on: when it is deallocated
    /// the type is deleted.
    [[nodiscard]] static COSInterfacePtr createTypeObject(COSDataType* type);

private:
    /// Makes the meta.TypeList object on first need.
    void createTypeList();

    // Destroyed in reverse: the conversions (their keys, not the conversion
    // objects), the types, then the list object and its children.
    COSInterfacePtr typeList_;
    COSInterface* typeListObject_ = nullptr;
    Hashtable<COSNameID, COSInterface*> types_;
    Hashtable<TypePair, COSTypeConversion*> conversions_;
    bool listCreated_ = false;
};

/// The repository of the process's context (the context is made on first use).
COSTypeRepositoryI* igetThreadTypeRepository();

} // namespace tesk
