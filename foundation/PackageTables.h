// Helpers shared by the package object and the package registry.
#pragma once

#include <tesk/COSNameID.h>

namespace tesk {

class COSInterface;

/// Removes the table's entry under key when it holds object; an entry that
/// holds something else is another package's or class's and stays.
template <class Table>
bool removeEntryHolding(Table& table, const COSNameID& key, COSInterface* object)
{
    auto* entry = table.find(key);
    if (!object || !entry || entry->value != object)
        return false;
    table.remove(key);
    return true;
}

} // namespace tesk
