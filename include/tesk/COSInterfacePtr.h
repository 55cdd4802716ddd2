// COSInterfacePtr: a counted reference to an object, one tagged word wide.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>

#include <tesk/Export.h>

namespace tesk {

class COSInterface;

/// Which count a reference is kept in: external references come from the
/// language's variables and arrays, internal ones from holders inside the
/// library (property values). The value is the tag bit of a COSInterfacePtr.
enum COSReferenceType : int {
    kExternalReference = 0,
    kInternalReference = 1,
};

/// Holds exactly one reference of its kind on a non-null object and nothing
/// on null. The kind rides in the lowest bit of the object's address, so the
/// pointer stays one word; the words 0 and 1 are both null. Every object is
/// held through one of these; a raw COSInterface* owns nothing.
class TESK_API COSInterfacePtr {
public:
    constexpr COSInterfacePtr() noexcept = default;
    constexpr COSInterfacePtr(std::nullptr_t) noexcept { }
    /// Takes an external reference (none for null).
    COSInterfacePtr(COSInterface* object)
        : COSInterfacePtr(object, kExternalReference)
    {
    }
    /// Takes a reference of the given kind and keeps that kind.
    inline COSInterfacePtr(COSInterface* object, COSReferenceType type);
    /// Takes a new reference of the same kind as the source.
    COSInterfacePtr(const COSInterfacePtr& other)
        : COSInterfacePtr(other.object(), other.getReferenceType())
    {
    }
    /// Takes a new reference of the given kind.
    COSInterfacePtr(const COSInterfacePtr& other, COSReferenceType type)
        : COSInterfacePtr(other.object(), type)
    {
    }
    /// Moving steals the reference; no count changes.
    COSInterfacePtr(COSInterfacePtr&& other) noexcept
        : word_(other.word_)
    {
        other.word_ = 0;
    }

    /// Gives the reference back. Never throws: an error raised by that
    /// release is dropped (see the definition); release() passes it on.
    inline ~COSInterfacePtr();

    /// Takes an external reference on the new object, then gives the old
    /// one back; the pointer becomes external.
    inline COSInterfacePtr& operator=(COSInterface* object);
    /// Takes a reference of the source's kind, then gives the old one back,
    /// so assigning a pointer to itself keeps the object alive.
    inline COSInterfacePtr& operator=(const COSInterfacePtr& other);
    inline COSInterfacePtr& operator=(COSInterfacePtr&& other);
    COSInterfacePtr& operator=(std::nullptr_t)
    {
        release();
        return *this;
    }

    COSInterface* operator->() const noexcept
    {
        assert(object() && "dereferencing a null object reference");
        return object();
    }
    COSInterface& operator*() const noexcept
    {
        assert(object() && "dereferencing a null object reference");
        return *object();
    }
    operator COSInterface*() const noexcept { return object(); }
    operator const COSInterface*() const noexcept { return object(); }
    explicit operator bool() const noexcept { return object() != nullptr; }

    COSReferenceType getReferenceType() const noexcept
    {
        return static_cast<COSReferenceType>(word_ & kTagBit);
    }
    /// Moves the held reference into the other count when the kind differs;
    /// nothing for null.
    inline void setReferenceType(COSReferenceType type);
    /// Empties the pointer, then gives the reference back; errors of the
    /// release reach the caller.
    inline void release();

    friend bool operator==(const COSInterfacePtr& a, const COSInterfacePtr& b) noexcept
    {
        return a.object() == b.object();
    }
    friend bool operator==(const COSInterfacePtr& a, const COSInterface* b) noexcept
    {
        return a.object() == b;
    }
    friend bool operator==(const COSInterfacePtr& a, COSInterface* b) noexcept { return a.object() == b; }
    friend bool operator==(const COSInterfacePtr& a, std::nullptr_t) noexcept
    {
        return a.object() == nullptr;
    }

private:
    static constexpr std::uintptr_t kTagBit = 1;

    COSInterface* object() const noexcept { return reinterpret_cast<COSInterface*>(word_ & ~kTagBit); }
    static inline void takeReference(COSInterface* object, COSReferenceType type);
    static inline void giveBackReference(COSInterface* object, COSReferenceType type);
    static inline void giveBackWord(std::uintptr_t word);

    std::uintptr_t word_ = 0;
};

static_assert(sizeof(COSInterfacePtr) == sizeof(void*), "an object reference is one word");

} // namespace tesk

// The counting bodies call into the object, so they follow its interface.
#include <tesk/COSInterface.h>
