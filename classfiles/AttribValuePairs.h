// AVPair, AVPairList, AttribValuePairs: attribute names and values read from a class file.
#pragma once

#include <cstddef>
#include <vector>

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSNameID.h>
#include <tesk/COSString.h>

struct vqArray_tag;

namespace tesk {

/// One attribute: its name as written (may be null) and its value (may be null). The pair owns
/// its value, a shared-data copy kept out of automatic clean-up; copying the pair makes another
/// such copy, so that two records never release the same array.
class AVPair {
public:
    /// Takes the value.
    AVPair(COSString name, vqArray_tag* value) noexcept
        : name_(std::move(name))
        , value_(value)
    {
    }
    AVPair(const AVPair& other);
    AVPair(AVPair&& other) noexcept
        : name_(std::move(other.name_))
        , value_(other.value_)
    {
        other.value_ = nullptr;
    }
    AVPair& operator=(const AVPair& other);
    AVPair& operator=(AVPair&& other) noexcept;
    ~AVPair();

    const COSString& getName() const { return name_; }
    vqArray_tag* getValue() const { return value_; }

    /// A shared-data copy of the array that no temporaries context destroys; null for null.
    /// Raises COSOutOfMemoryException when the copy cannot be had.
    static vqArray_tag* keepCopy(const vqArray_tag* array);

private:
    COSString name_;
    vqArray_tag* value_ = nullptr;
};

/// The attributes of a class or a member in the order they were written; duplicates are kept.
class AVPairList {
public:
    /// Appends a copy of the name (null stays null) and a kept copy of the value (null stays
    /// null). The caller keeps and releases its own value.
    void addPair(const char* name, vqArray_tag* value);

    std::size_t size() const { return pairs_.size(); }
    bool empty() const { return pairs_.empty(); }
    const AVPair& operator[](std::size_t index) const { return pairs_[index]; }
    std::vector<AVPair>::const_iterator begin() const { return pairs_.begin(); }
    std::vector<AVPair>::const_iterator end() const { return pairs_.end(); }

    /// Sets each pair, in order, as the property of that name of the meta object, as the
    /// system client and without set methods. The first failure ends the call: an unknown
    /// name raises BadAttributeMsgException, an abstract-property conflict passes as it is,
    /// any other error becomes BadAttributeValueMsgException naming the attribute and
    /// memberName. A pair whose property type has no conversion from "any" is skipped.
    void applyAttributes(COSInterfacePtr metaObject, const char* memberName) const;

private:
    std::vector<AVPair> pairs_;
};

/// The head of every member record: the member's name and its attributes.
struct AttribValuePairs {
    COSNameID name;
    AVPairList attributes;
};

} // namespace tesk
