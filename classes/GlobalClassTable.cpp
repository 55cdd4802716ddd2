#include "classes/GlobalClassTable.h"

#include <cstring>

#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace tesk {

GlobalClassTable::GlobalClassTable(std::uint32_t bucketCount)
    : entries_(bucketCount, nullptr)
{
}

COSInterface* GlobalClassTable::get(const COSNameID& name) const
{
    const auto found = index_.find(name);
    return found == index_.end() ? nullptr : found->second.metaObject;
}

COSInterface* GlobalClassTable::getUndotted(const COSNameID& name) const
{
    const auto found = index_.find(name);
    return found == index_.end() || !found->second.undotted ? nullptr : found->second.metaObject;
}

COSInterface* GlobalClassTable::put(const COSNameID& name, COSInterface* metaObject)
{
    if (const auto found = index_.find(name); found != index_.end()) {
        found->second.metaObject = metaObject;
        return entries_.put(name, metaObject);
    }
    const char* text = name.getText();
    const bool undotted = !text || !std::strchr(text, '.');
    translateOutOfMemory([&] { index_.emplace(name, Indexed { metaObject, undotted }); });
    OnFailure unindex([&] { index_.erase(name); });
    return entries_.put(name, metaObject);
}

void GlobalClassTable::remove(const COSNameID& name)
{
    // Out of the index first: the chained table's node may hold the last reference to the name.
    index_.erase(name);
    entries_.remove(name);
}

} // namespace tesk
