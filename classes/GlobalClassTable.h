// GlobalClassTable: the table of loaded classes without a package, with an index that grows.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>

#include <tesk/COSNameID.h>
#include <tesk/Hashtable.h>

namespace tesk {

class COSInterface;

/// Class ID to the class's meta object. The chained table keeps its fixed bucket count, since its
/// walk is the order in which callers see the loaded classes; the index beside it grows with the
/// classes, so that a lookup by name costs the same with ten classes or ten thousand.
class GlobalClassTable {
public:
    using Entries = Hashtable<COSNameID, COSInterface*>;

    explicit GlobalClassTable(std::uint32_t bucketCount);
    GlobalClassTable(const GlobalClassTable&) = delete;
    GlobalClassTable& operator=(const GlobalClassTable&) = delete;

    /// The class entered under the name, or null.
    COSInterface* get(const COSNameID& name) const;
    /// As get, for a name without a package part only: the lookup by name can then skip the
    /// search of the name's text for a package.
    COSInterface* getUndotted(const COSNameID& name) const;
    /// Enters the class and returns the one the name held before, or null. On failure nothing
    /// changes.
    COSInterface* put(const COSNameID& name, COSInterface* metaObject);
    /// Takes the name's entry out; an absent name changes nothing.
    void remove(const COSNameID& name);

    std::uint32_t getCount() const { return entries_.getCount(); }

    /// Calls fn(name, metaObject) for every entry in the chained table's walk order.
    template <typename Fn>
    void forEach(Fn&& fn) const
    {
        entries_.forEach(std::forward<Fn>(fn));
    }

private:
    struct Indexed {
        COSInterface* metaObject;
        bool undotted;
    };
    struct NameHash {
        std::size_t operator()(const COSNameID& name) const noexcept { return std::hash<long>()(long(name)); }
    };

    Entries entries_;
    std::unordered_map<COSNameID, Indexed, NameHash> index_;
};

} // namespace tesk
