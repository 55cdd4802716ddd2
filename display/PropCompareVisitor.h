// PropCompareVisitor: compares the stored property values of two objects of one class.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSVisitor.h>

namespace tesk {

class COSPropInfo;

/// Raised by PropCompareVisitor at the first property whose values differ; it
/// only ends the walk, and whoever started the walk catches it.
class PropNotEqual { };

/// Over a class's property walk, compares the first object's value of each
/// property that holds one of its own with the second object's, through the
/// property's data type. For handles it also enters the pair in the context's
/// comparison registry, so that objects referring to each other in a cycle end
/// the recursion, and restores the registry when the visitor goes.
class PropCompareVisitor : public COSVisitor<COSPropInfo*> {
public:
    /// With nansEqual, a type that can tell NaNs apart from other values
    /// compares them as equal.
    PropCompareVisitor(COSInterfacePtr first, COSInterfacePtr second, bool nansEqual);
    PropCompareVisitor(const PropCompareVisitor&) = delete;
    PropCompareVisitor& operator=(const PropCompareVisitor&) = delete;
    ~PropCompareVisitor() override;

    /// Skips dependent and static properties and those whose type is not
    /// registered; raises PropNotEqual when the values differ.
    void visit(COSPropInfo* property) override;

    /// Records the second object as the first's partner in the registry.
    /// True when the first was already being compared with some object: the
    /// walk has come round a cycle, and isPartnerSecond gives the answer.
    bool enterComparison();
    /// Whether the object the first was already being compared with is the second.
    bool isPartnerSecond() const { return partnerIsSecond_; }

private:
    COSInterfacePtr first_;
    COSInterfacePtr second_;
    COSInterfacePtr partner_;
    bool comparing_ = false;
    bool partnerIsSecond_ = false;
    bool nansEqual_;
};

} // namespace tesk
