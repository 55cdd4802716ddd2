// One row of the property cell list that an object array gives for name completion.
#include "display/omPropCellVisitor.h"

#include <string>

#include <tesk/COSClass.h>
#include <tesk/COSPropInfo.h>
#include <vq/vq.h>

#include "display/omPropCountVisitor.h"

namespace tesk {
namespace {

constexpr std::uint64_t kCellColumns = 5;

} // namespace

int fillPropCellRow(
    COSPropInfo* property, COSClass* cls, vqArray_tag* cells, std::uint64_t rows, std::int32_t row)
{
    if (!omPropCountVisitor::isListed(property, cls))
        return 0;
    // A row the caller did not size for is refused rather than written past the list.
    if (row < 0 || static_cast<std::uint64_t>(row) >= rows || !cells || cells->classID() != vqCellClass
        || vqGetNumberOfElements(cells) / kCellColumns < rows)
        return 0;
    const char* name = property->getName();
    // The qualified name is built whole: a cut one would name another property.
    std::string const qualified = cls ? std::string(cls->getName()) + "." + name : std::string(name);
    std::uint64_t const r = static_cast<std::uint64_t>(row);
    vqSetCell(cells, r + rows, vqCreateString(""));
    vqSetCell(cells, r + 2 * rows, vqCreateString(name));
    vqSetCell(cells, r + 3 * rows, vqCreateString(qualified.c_str()));
    return 1;
}

} // namespace tesk
