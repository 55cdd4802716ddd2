// omPropCountVisitor: counts the properties the property cell list of a class shows.
#pragma once

#include <cstdint>

#include <tesk/COSVisitor.h>

namespace tesk {

class COSClass;
class COSPropInfo;

/// Counts, over a class's property walk, the properties that the cell list
/// shows, so that the list is sized before its rows are filled.
class omPropCountVisitor : public COSVisitor<COSPropInfo*> {
public:
    /// Without a class (dynamic properties) the class's own lookup is not asked.
    explicit omPropCountVisitor(COSClass* cls)
        : class_(cls)
    {
    }

    void visit(COSPropInfo* property) override;

    /// Public plain get access, visible and not grandfathered; with a class
    /// also the very description the class answers for the name, so that a
    /// property a subclass shadows is shown once.
    static bool isListed(COSPropInfo* property, COSClass* cls);

    std::uint64_t getCount() const { return count_; }

private:
    COSClass* class_;
    std::uint64_t count_ = 0;
};

} // namespace tesk
