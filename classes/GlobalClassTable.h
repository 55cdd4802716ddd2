// GlobalClassTable: the table of loaded classes without a package.
#pragma once

#include <cstring>

#include <tesk/COSNameID.h>

#include "foundation/IndexedTable.h"

namespace tesk {

class COSInterface;

/// Marks the names without a package part, which a lookup by name can then answer without
/// searching the name's text for a package.
struct UndottedName {
    bool operator()(const COSNameID& name) const noexcept
    {
        const char* text = name.getText();
        return !text || !std::strchr(text, '.');
    }
};

/// Class ID to the class's meta object. Its walk is the order in which callers see the loaded
/// classes, so the chained table keeps its bucket count; the index beside it keeps a lookup by
/// name as fast with ten thousand classes as with ten.
using GlobalClassTable = IndexedTable<COSNameID, COSInterface*, UndottedName>;

} // namespace tesk
