// COSMethodList: the definitions of one method name, as a class or a package
// hands them out.
#pragma once

#include <cstddef>

#include <tesk/COSIterator.h>
#include <tesk/Export.h>

namespace tesk {

class COSInterface;

/// A list of method meta objects.
class TESK_API COSMethodList {
public:
    COSMethodList() = default;
    virtual ~COSMethodList();
    /// The entries as they are now, first to last; the list must not change
    /// while the iterator is used.
    virtual COSIterator getMethods() const = 0;
};

/// The entries and the number of lists that share them.
struct MethodListData;

/// A handle to shared storage: copies share the entries, so adding to one
/// list changes every copy. The entries are not counted references.
class TESK_API COSMethodListI : public COSMethodList {
public:
    /// New empty storage.
    COSMethodListI();
    /// New storage holding count null entries.
    explicit COSMethodListI(int count);
    COSMethodListI(const COSMethodListI& other) noexcept;
    COSMethodListI& operator=(const COSMethodListI& other) noexcept;
    ~COSMethodListI() override;

    COSIterator getMethods() const override;

    std::size_t size() const;
    COSInterface* at(std::size_t index) const;
    void append(COSInterface* method);
    void replace(std::size_t index, COSInterface* method);
    /// Takes the entry at index out; the last entry takes its place. An index past the end
    /// changes nothing.
    void removeAt(std::size_t index);
    /// Whether two lists share one storage.
    bool sharesStorageWith(const COSMethodListI& other) const { return data_ == other.data_; }

private:
    void release() noexcept;

    MethodListData* data_;
};

/// The definitions of a name still in conflict while a method table is built.
class TESK_API COSConflictMethodListI : public COSMethodListI {
public:
    using COSMethodListI::COSMethodListI;
};

} // namespace tesk
