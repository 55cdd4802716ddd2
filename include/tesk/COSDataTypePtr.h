// COSDataTypePtr: a counted reference to the meta object of a registered data type.
#pragma once

#include <cstddef>

#include <tesk/COSInterfacePtr.h>

namespace tesk {

class COSDataType;

/// Reaches the data type that a type's meta object carries as its data.
class COSDataTypePtrHelper {
public:
    /// Null for a null pointer and for an object whose destruction has begun.
    [[nodiscard]] COSDataType* getObject(const COSInterfacePtr& p) const;
};

/// One word: a COSInterfacePtr holding one reference on the meta object that
/// stands for a type, or null. Copying and destroying count like the object
/// pointer; the type itself belongs to the meta object.
class COSDataTypePtr : public COSInterfacePtr {
public:
    constexpr COSDataTypePtr() noexcept = default;
    constexpr COSDataTypePtr(std::nullptr_t) noexcept {}
    COSDataTypePtr(const COSInterfacePtr& metaObject) : COSInterfacePtr(metaObject) {}
    explicit COSDataTypePtr(COSInterface* metaObject) : COSInterfacePtr(metaObject) {}
};

}  // namespace tesk
