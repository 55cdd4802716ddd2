// Value pool: interned tuples of typed values, shared copy-on-write by their holders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tesk/COSDataTypePtr.h>
#include <tesk/COSValue.h>
#include <tesk/Export.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

class PoolElement;
class PoolElementPtr;
class PoolI;

/// A pool holds each distinct tuple of column values once. Holders of equal
/// tuples share an element; a holder that changes a value moves to another
/// element, so the others keep the old tuple.
class TESK_API Pool : public ZeroFilledNew {
public:
    Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;
    virtual ~Pool();

    /// The element holding this tuple, made when missing; count must equal
    /// the number of columns (VectorSizeMismatchMsgException otherwise).
    virtual PoolElementPtr addToPool(const COSValue* values, std::size_t count) = 0;
    /// Changes one column of the handle's tuple, moving the handle to the
    /// element of the new tuple when others hold the old one.
    virtual void changeProperty(PoolElementPtr& element, COSValue value, std::size_t index) = 0;
};

/// One interned tuple. The element owns its values (copies made by the column
/// types) and holds a reference on its pool, so that the pool and its column
/// types outlive every element that needs them.
class TESK_API PoolElement : public ZeroFilledNew {
public:
    PoolElement(const PoolElement&) = delete;
    PoolElement& operator=(const PoolElement&) = delete;

    /// The stored value itself, not a copy: the caller must not destroy it.
    [[nodiscard]] COSValue getProperty(std::size_t index) const;
    /// Stores a copy of value at index (made by types[index]) and destroys
    /// the value it replaces.
    void setProperty(COSValue value, const std::vector<COSDataTypePtr>& types, std::size_t index);
    /// The stored values, not copies.
    [[nodiscard]] std::vector<COSValue> getPropVector() const { return values_; }
    [[nodiscard]] bool isSingleton() const noexcept { return referenceCount_ == 1; }
    void incrementReferenceCount() noexcept { ++referenceCount_; }
    /// At zero the element leaves its pool, its values are destroyed and it
    /// is freed; its pool reference goes last.
    void decrementReferenceCount();

private:
    friend class PoolI;
    explicit PoolElement(Pool* pool) noexcept
        : pool_(pool)
    {
    }
    ~PoolElement() = default;

    std::vector<COSValue> values_;
    std::uint32_t referenceCount_ = 0;
    Pool* pool_;
};

/// A counted handle on a pool; creating one from column types makes a pool.
class TESK_API PoolPtr {
public:
    PoolPtr() noexcept = default;
    /// A new pool with count columns of these types, held by this handle.
    PoolPtr(const COSDataTypePtr* types, std::size_t count);
    PoolPtr(const PoolPtr& other) noexcept;
    PoolPtr& operator=(const PoolPtr& other);
    ~PoolPtr() noexcept(false);

    Pool* operator->() const noexcept { return pool_; }
    [[nodiscard]] Pool* get() const noexcept { return pool_; }

private:
    Pool* pool_ = nullptr;
};

/// A counted handle on a pool element, or null.
class TESK_API PoolElementPtr {
public:
    PoolElementPtr() noexcept = default;
    PoolElementPtr(PoolElement* element) noexcept
        : element_(element)
    {
        if (element_)
            element_->incrementReferenceCount();
    }
    PoolElementPtr(const PoolElementPtr& other) noexcept
        : PoolElementPtr(other.element_)
    {
    }
    PoolElementPtr& operator=(const PoolElementPtr& other)
    {
        reset(other.element_);
        return *this;
    }
    /// A data type's destroy error reaches the caller, unless another
    /// exception is already unwinding.
    ~PoolElementPtr() noexcept(false);

    /// Moves the handle to element; nothing when it already holds it.
    void reset(PoolElement* element)
    {
        if (element == element_)
            return;
        PoolElement* old = element_;
        element_ = element;
        if (element_)
            element_->incrementReferenceCount();
        if (old)
            old->decrementReferenceCount();
    }

    PoolElement* operator->() const noexcept { return element_; }
    [[nodiscard]] PoolElement* getPtr() const noexcept { return element_; }
    /// The element's value at index; the zero value for a null handle.
    [[nodiscard]] COSValue getProperty(std::size_t index) const
    {
        return element_ ? element_->getProperty(index) : COSValue();
    }

private:
    PoolElement* element_ = nullptr;
};

} // namespace tesk
