// cellOfMetaObjects: the cell of meta objects a static lookup of the language returns.
#pragma once

#include <cstddef>

#include <tesk/COSInterface.h>
#include <tesk/COSIterator.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace tesk {

/// An n-by-1 cell holding a 1-by-1 array of each meta object of the walk that isListed accepts,
/// in walk order; the caller owns it. The walk runs twice, to count and then to fill: a second
/// walk that gives more never writes past the cells counted.
template <class Walk, class Listed>
vqArray_tag* cellOfMetaObjects(Walk walk, Listed isListed)
{
    std::size_t count = 0;
    for (COSIterator all = walk(); all.hasMoreElements();)
        count += isListed(all.nextElement()) ? 1u : 0u;
    vqArray_tag* cell = translateOutOfMemory([count] { return vqCreateCellMatrix(count, 1); });
    OnFailure dropCell([cell] { vqDestroyArray(cell); });
    std::size_t next = 0;
    for (COSIterator all = walk(); next < count && all.hasMoreElements();) {
        COSInterface* metaObject = all.nextElement();
        if (isListed(metaObject))
            vqSetCell(cell, next++, omCreateScalarArray(metaObject));
    }
    return cell;
}

} // namespace tesk
