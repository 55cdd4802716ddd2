// omPropCellVisitor: fills the rows of the property cell list of a class.
#pragma once

#include <cstdint>

#include <tesk/COSVisitor.h>

struct vqArray_tag;

namespace tesk {

class COSClass;
class COSPropInfo;

/// Writes one row of the rows-by-5 cell list for a property the list shows
/// (omPropCountVisitor::isListed): "" in column 2, the name in column 3 and
/// in column 4 "class.name", or the bare name without a class. Returns 1
/// when it wrote the row; 0, writing nothing, for a property not shown, a
/// row outside the list or cells that are no such list. Defined by the
/// host interface, which owns the list.
int fillPropCellRow(
    COSPropInfo* property, COSClass* cls, vqArray_tag* cells, std::uint64_t rows, std::int32_t row);

/// Hands each property of a class's walk to fillPropCellRow and moves to the
/// next row after each row written. The cell list is the caller's.
class omPropCellVisitor : public COSVisitor<COSPropInfo*> {
public:
    omPropCellVisitor(COSClass* cls, vqArray_tag* cells, std::uint64_t rows, std::int32_t firstRow = 0)
        : class_(cls)
        , cells_(cells)
        , row_(firstRow)
        , rows_(rows)
    {
    }

    void visit(COSPropInfo* property) override
    {
        if (fillPropCellRow(property, class_, cells_, rows_, row_))
            ++row_;
    }

    std::int32_t getNextRow() const { return row_; }

private:
    COSClass* class_;
    vqArray_tag* cells_;
    std::int32_t row_;
    std::uint64_t rows_;
};

} // namespace tesk
