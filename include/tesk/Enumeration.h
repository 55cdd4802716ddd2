// Enumerators: the reference-counted enumerator base (EnumerationUtil), the
// handle callers hold (Enumeration), and enumerators over standard ranges
// (StlEnum) and vectors (VectorEnum).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <tesk/COSMsgException.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

/// Base of every enumerator. The count is the number of handles holding the
/// enumerator; the last handle to let go deletes it. Allocate enumerators with
/// new (zero-filled, raises COSOutOfMemoryException) and give them to a handle.
template <typename T>
class EnumerationUtil : public ZeroFilledNew {
public:
    EnumerationUtil() = default;
    EnumerationUtil(const EnumerationUtil&) = delete;
    EnumerationUtil& operator=(const EnumerationUtil&) = delete;
    virtual ~EnumerationUtil() = default;

    virtual bool hasMoreElements() const = 0;
    virtual T nextElement() = 0;

    void addReference() noexcept { ++refCount_; }

    /// Takes one from the count; at zero the enumerator deletes itself.
    void releaseReference() noexcept
    {
        if (--refCount_ == 0)
            delete this;
    }

    std::uint32_t getReferenceCount() const noexcept { return refCount_; }

private:
    std::uint32_t refCount_ = 0;
};

/// The handle through which enumerations are handed out: one counted
/// reference to an enumerator, or none for an empty enumeration.
template <typename T>
class Enumeration : public ZeroFilledNew {
public:
    Enumeration() noexcept = default;

    explicit Enumeration(EnumerationUtil<T>* enumerator) noexcept
        : enumerator_(enumerator)
    {
        if (enumerator_)
            enumerator_->addReference();
    }

    Enumeration(const Enumeration& other) noexcept
        : Enumeration(other.enumerator_)
    {
    }

    Enumeration(Enumeration&& other) noexcept
        : enumerator_(std::exchange(other.enumerator_, nullptr))
    {
    }

    Enumeration& operator=(Enumeration other) noexcept
    {
        std::swap(enumerator_, other.enumerator_);
        return *this;
    }

    virtual ~Enumeration()
    {
        if (enumerator_)
            enumerator_->releaseReference();
    }

    bool hasMoreElements() const { return enumerator_ && enumerator_->hasMoreElements(); }

    T nextElement()
    {
        if (!enumerator_)
            throw ENoElements();
        return enumerator_->nextElement();
    }

    EnumerationUtil<T>* getEnumerator() const noexcept { return enumerator_; }

private:
    EnumerationUtil<T>* enumerator_ = nullptr;
};

/// Enumerates [first, last) of a standard container without owning or copying
/// it: the container must not change while the enumerator is in use.
template <typename C, typename It = typename C::const_iterator, typename T = typename C::value_type>
class StlEnum : public EnumerationUtil<T> {
public:
    StlEnum(It first, It last)
        : current_(first)
        , end_(last)
    {
    }
    explicit StlEnum(const C& container)
        : StlEnum(container.begin(), container.end())
    {
    }

    bool hasMoreElements() const override { return current_ != end_; }

    /// A copy of the element at the position (so counted elements gain a
    /// count), then the position moves on. Past the end raises ENoElements
    /// rather than reading beyond the range.
    T nextElement() override
    {
        if (current_ == end_)
            throw ENoElements();
        T element(*current_);
        ++current_;
        return element;
    }

private:
    It current_;
    It end_;
};

/// Enumerates a vector between the begin and end it had when the enumerator
/// was made.
template <typename T>
class VectorEnum : public EnumerationUtil<T> {
public:
    explicit VectorEnum(const std::vector<T>& elements)
        : range_(elements)
    {
    }

    bool hasMoreElements() const override { return range_.hasMoreElements(); }
    T nextElement() override { return range_.nextElement(); }

private:
    StlEnum<std::vector<T>, typename std::vector<T>::const_iterator, T> range_;
};

} // namespace tesk
