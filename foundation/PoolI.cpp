// PoolI: interning of value tuples, copy-on-write changes and the counted handles.
#include "foundation/PoolI.h"
#include "foundation/Assert.h"
#include "foundation/FirstError.h"
#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <type_traits>

#include <tesk/COSDataType.h>
#include <tesk/COSMsgException.h>

namespace tesk {

namespace {

/// The error names the largest valid index, as a signed size: -1 for none.
[[noreturn]] void throwInvalidIndex(std::size_t count)
{
    char text[32];
    std::snprintf(text, sizeof text, "%zd", static_cast<std::make_signed_t<std::size_t>>(count - 1));
    throwError<InvalidIndexMsgException>(text);
}

COSDataType& resolveType(const COSDataTypePtr& type)
{
    COSDataType* resolved = COSDataTypePtrHelper().getObject(type);
    if (!resolved)
        throwError<InvalidTypeMsgException>("");
    return *resolved;
}

template <typename T>
void reserveOrRaise(std::vector<T>& vector, std::size_t size)
{
    translateOutOfMemory([&] { vector.reserve(size); });
}

} // namespace

// ---------------------------------------------------------------- Pool

Pool::~Pool() = default;

// ---------------------------------------------------------------- PoolI

PoolI::PoolI(const COSDataTypePtr* types, std::size_t count)
{
    if (count && !types)
        throwError<InvalidTypeMsgException>("");
    reserveOrRaise(columnTypes_, count);
    for (std::size_t column = 0; column < count; ++column) {
        resolveType(types[column]);
        columnTypes_.push_back(types[column]);
    }
}

PoolI::~PoolI()
{
    // Every element holds a reference on its pool, so none is left by now.
    TESK_ASSERT(elements_.empty(), "a pool is deleted only after its last element");
}

void PoolI::decrementRefCount()
{
    TESK_ASSERT(referenceCount_ > 0, "a pool released more often than held");
    if (--referenceCount_ != 0)
        return;
    FirstError errors;
    for (COSDataTypePtr& type : columnTypes_)
        errors.run([&] { type.release(); });
    delete this;
    errors.rethrow();
}

std::size_t PoolI::findInPool(const COSValue* values, std::size_t count) const
{
    std::size_t const columns = columnTypes_.size();
    if (count != columns)
        return elements_.size();
    for (std::size_t position = 0; position < elements_.size(); ++position) {
        const std::vector<COSValue>& held = elements_[position]->values_;
        std::size_t column = 0;
        while (column < columns && resolveType(columnTypes_[column]).isEqual(held[column], values[column]))
            ++column;
        if (column == columns)
            return position;
    }
    return elements_.size();
}

std::vector<PoolElement*>::const_iterator PoolI::findInPool(const std::vector<COSValue>& values) const
{
    return elements_.begin() + static_cast<std::ptrdiff_t>(findInPool(values.data(), values.size()));
}

void PoolI::buildNewPropVector(
    std::vector<COSValue>& out, const std::vector<COSValue>& old, COSValue value, std::size_t index) const
{
    // Room first, so that no copy is made that could not be stored.
    reserveOrRaise(out, old.size());
    for (std::size_t column = 0; column < old.size(); ++column)
        out.push_back(resolveType(columnTypes_[column]).copy(column == index ? value : old[column]));
}

void PoolI::removeFromPool(PoolElement* element) noexcept
{
    // By identity: a type whose isEqual is not reflexive (NaN) would never
    // find the element by its tuple, leaving a freed element in the list.
    auto found = std::find(elements_.begin(), elements_.end(), element);
    if (found != elements_.end())
        elements_.erase(found);
}

void PoolI::destroyTuple(const std::vector<COSValue>& values, bool quiet) const
{
    FirstError errors;
    for (std::size_t column = 0; column < values.size() && column < columnTypes_.size(); ++column)
        errors.run([&] { resolveType(columnTypes_[column]).destroy(values[column]); });
    if (!quiet)
        errors.rethrow();
}

PoolElement* PoolI::createElement(const COSValue* values)
{
    // Room in the list first, so that a made element can always be entered.
    reserveOrRaise(elements_, elements_.size() + 1);
    PoolElement* element = new PoolElement(this);
    {
        OnFailure discard([&] {
            destroyTuple(element->values_, true);
            delete element;
        });
        reserveOrRaise(element->values_, columnTypes_.size());
        for (std::size_t column = 0; column < columnTypes_.size(); ++column)
            element->values_.push_back(resolveType(columnTypes_[column]).copy(values[column]));
    }
    incrementRefCount();
    elements_.push_back(element);
    return element;
}

PoolElementPtr PoolI::addToPool(const COSValue* values, std::size_t count)
{
    if (count != columnTypes_.size() || (count && !values))
        throwError<VectorSizeMismatchMsgException>();
    std::size_t const found = findInPool(values, count);
    if (found != elements_.size())
        return PoolElementPtr(elements_[found]);
    return PoolElementPtr(createElement(values));
}

void PoolI::changeProperty(PoolElementPtr& handle, COSValue value, std::size_t index)
{
    std::size_t const columns = columnTypes_.size();
    if (index >= columns)
        throwInvalidIndex(columns);
    PoolElement* current = handle.getPtr();
    if (!current || current->pool_ != this)
        throwError<InvalidHandleMsgException>();
    if (resolveType(columnTypes_[index]).isEqual(current->values_[index], value))
        return;

    std::vector<COSValue> tuple;
    {
        // Quiet on failure: the error that got here is the one to report.
        OnFailure discard([&] { destroyTuple(tuple, true); });
        buildNewPropVector(tuple, current->values_, value, index);
        auto found = findInPool(tuple);
        if (found != elements_.end()) {
            handle.reset(*found);
        } else if (current->isSingleton()) {
            current->setProperty(value, columnTypes_, index);
        } else {
            handle.reset(createElement(tuple.data()));
        }
    }
    destroyTuple(tuple, false);
}

// ---------------------------------------------------------------- PoolElement

COSValue PoolElement::getProperty(std::size_t index) const
{
    if (index >= values_.size())
        throwInvalidIndex(values_.size());
    return values_[index];
}

void PoolElement::setProperty(COSValue value, const std::vector<COSDataTypePtr>& types, std::size_t index)
{
    if (index >= values_.size() || index >= types.size())
        throwInvalidIndex(values_.size());
    COSDataType& type = resolveType(types[index]);
    const COSValue replaced = values_[index];
    values_[index] = type.copy(value);
    type.destroy(replaced);
}

void PoolElement::decrementReferenceCount()
{
    TESK_ASSERT(referenceCount_ > 0, "a pool element released more often than held");
    if (--referenceCount_ != 0)
        return;
    // Elements are made only by PoolI.
    PoolI* pool = static_cast<PoolI*>(pool_);
    pool->removeFromPool(this);
    FirstError errors;
    errors.run([&] { pool->destroyTuple(values_, false); });
    delete this;
    // The pool reference goes last: the values needed the column types.
    errors.run([&] { pool->decrementRefCount(); });
    errors.rethrow();
}

// ---------------------------------------------------------------- handles

PoolElementPtr::~PoolElementPtr() noexcept(false)
{
    if (!element_)
        return;
    try {
        element_->decrementReferenceCount();
    } catch (...) {
        if (std::uncaught_exceptions() > 0)
            return;
        throw;
    }
}

// Every pool a handle can hold was made by the handle's constructor, so the
// counting casts below cannot meet another kind of pool.

PoolPtr::PoolPtr(const COSDataTypePtr* types, std::size_t count)
{
    PoolI* pool = new PoolI(types, count);
    pool->incrementRefCount();
    pool_ = pool;
}

PoolPtr::PoolPtr(const PoolPtr& other) noexcept
    : pool_(other.pool_)
{
    if (pool_)
        static_cast<PoolI*>(pool_)->incrementRefCount();
}

PoolPtr& PoolPtr::operator=(const PoolPtr& other)
{
    if (pool_ == other.pool_)
        return *this;
    Pool* old = pool_;
    pool_ = other.pool_;
    if (pool_)
        static_cast<PoolI*>(pool_)->incrementRefCount();
    if (old)
        static_cast<PoolI*>(old)->decrementRefCount();
    return *this;
}

PoolPtr::~PoolPtr() noexcept(false)
{
    if (!pool_)
        return;
    try {
        static_cast<PoolI*>(pool_)->decrementRefCount();
    } catch (...) {
        if (std::uncaught_exceptions() > 0)
            return;
        throw;
    }
}

} // namespace tesk
