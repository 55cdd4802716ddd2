// The property cell list of an object array, for name completion and listings.
#include "host/omGetPropertyCellList.h"

#include <tesk/COSIterator.h>
#include <tesk/omObjectArray.h>
#include <vq/vq.h>

#include "classes/COSClassI.h"
#include "classes/omObjectArrayI.h"
#include "display/omPropCellVisitor.h"
#include "display/omPropCountVisitor.h"
#include "foundation/SchemaClassIDs.h"

namespace tesk {
namespace {

constexpr std::size_t kCellColumns = 5;

// The object whose dynamic properties follow the class's: that of a one-element object array.
COSInterface* dynamicPropertyOwner(const vqArray_tag* array)
{
    return isObjectArray(array) && vqGetNumberOfElements(array) == 1 ? omOpaqueArrayToCOSInterface(array)
                                                                     : nullptr;
}

} // namespace

vqArray_tag* omGetPropertyCellList(const vqArray_tag* array)
{
    COSClassI* cls = omGetHomogeneousClass(array, false);
    if (!cls)
        return vqCreateCellMatrix(0, kCellColumns);
    COSInterface* object = dynamicPropertyOwner(array);

    omPropCountVisitor counter(cls);
    cls->applyToAllProperties(&counter);
    std::uint64_t rows = counter.getCount();
    if (object)
        for (COSIterator dynamic = object->getDynamicProperties(); dynamic.hasMoreElements();)
            if (omPropCountVisitor::isListed(cosiToProp(dynamic.nextElement()), nullptr))
                ++rows;

    vqArray_tag* cells = vqCreateCellMatrix(rows, kCellColumns);
    omPropCellVisitor filler(cls, cells, rows);
    cls->applyToAllProperties(&filler);
    std::int32_t row = filler.getNextRow();
    if (object)
        for (COSIterator dynamic = object->getDynamicProperties(); dynamic.hasMoreElements();)
            row += fillPropCellRow(cosiToProp(dynamic.nextElement()), nullptr, cells, rows, row);
    return cells;
}

} // namespace tesk
