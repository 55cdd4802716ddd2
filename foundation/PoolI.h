// PoolI: the value pool, its elements and its column types.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <tesk/Pool.h>

namespace tesk {

class COSDataType;

/// Owns the list of its elements in the order they were made and a counted
/// pointer to the type of every column. It lives while a PoolPtr or one of
/// its elements holds it.
class PoolI final : public Pool {
public:
    /// Raises InvalidTypeMsgException when a column pointer holds no type.
    PoolI(const COSDataTypePtr* types, std::size_t count);
    ~PoolI() override;

    PoolElementPtr addToPool(const COSValue* values, std::size_t count) override;
    void changeProperty(PoolElementPtr& element, COSValue value, std::size_t index) override;

    /// The index of the first element holding the tuple, else the element count.
    [[nodiscard]] std::size_t findInPool(const COSValue* values, std::size_t count) const;
    [[nodiscard]] std::vector<PoolElement*>::const_iterator findInPool(
        const std::vector<COSValue>& values) const;
    /// out becomes copies of old, with a copy of value at index.
    void buildNewPropVector(std::vector<COSValue>& out, const std::vector<COSValue>& old, COSValue value,
        std::size_t index) const;
    /// Takes the element out of the list; the caller frees it.
    void removeFromPool(PoolElement* element) noexcept;
    void incrementRefCount() noexcept { ++referenceCount_; }
    /// At zero the pool is deleted and its column types released.
    void decrementRefCount();

    /// Destroys each value through its column type, all of them even when one
    /// fails; the first error is raised afterwards unless `quiet`.
    void destroyTuple(const std::vector<COSValue>& values, bool quiet) const;

private:
    /// A new element holding copies of values, entered at the end of the list.
    PoolElement* createElement(const COSValue* values);

    std::vector<PoolElement*> elements_;
    std::vector<COSDataTypePtr> columnTypes_;
    std::uint32_t referenceCount_ = 0;
};

} // namespace tesk
