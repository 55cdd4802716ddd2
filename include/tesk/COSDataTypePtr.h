// COSDataTypePtr: a counted reference to the meta object of a registered data type.
#pragma once

#include <cstddef>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/Export.h>

namespace tesk {

class COSDataType;
class COSMethodInfo;

/// Reaches the data type that a type's meta object carries as its data.
class TESK_API COSDataTypePtrHelper {
public:
    /// Null for a null pointer, for an object without a class and for an
    /// object whose destruction has begun.
    [[nodiscard]] COSDataType* getObject(const COSInterfacePtr& p) const;
};

/// The same for method pointers: the description behind a meta.method object.
class TESK_API COSMethodInfoPtrHelper {
public:
    /// Null for a null pointer and for objects of other classes.
    [[nodiscard]] COSMethodInfo* getObject(const COSInterfacePtr& p) const;
};

/// One word: a COSInterfacePtr holding one reference on the meta object that
/// stands for a type, or null. Copying and destroying count like the object
/// pointer; the type itself belongs to the meta object.
class TESK_API COSDataTypePtr : public COSInterfacePtr {
public:
    constexpr COSDataTypePtr() noexcept = default;
    constexpr COSDataTypePtr(std::nullptr_t) noexcept { }
    COSDataTypePtr(const COSInterfacePtr& metaObject)
        : COSInterfacePtr(metaObject)
    {
    }
    explicit COSDataTypePtr(COSInterface* metaObject)
        : COSInterfacePtr(metaObject)
    {
    }
    /// The registered type of that name, or null when there is none (no error).
    explicit COSDataTypePtr(const char* name);
    explicit COSDataTypePtr(COSNameID name);

    /// The type's name, qualified with its package's full name when the type
    /// belongs to a package; the empty name ID when the pointer holds no type.
    [[nodiscard]] COSNameID getID() const;
};

} // namespace tesk
