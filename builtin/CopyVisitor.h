// CopyVisitor: over a class's property walk, copies each copyable stored value
// of one object into another.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/COSVisitor.h>

namespace tesk {

/// Holds both objects for its lifetime. A generic property description is
/// copied raw, so no get or set function runs and no property event is sent;
/// any other description copies through its own get and set.
class CopyVisitor final : public COSVisitor<COSInterface*> {
public:
    CopyVisitor(COSInterfacePtr source, COSInterfacePtr destination);
    CopyVisitor(const CopyVisitor&) = delete;
    CopyVisitor& operator=(const CopyVisitor&) = delete;
    ~CopyVisitor() override;

    /// Skips dependent, static and non-copyable properties.
    void visit(COSInterface* property) override;

private:
    COSInterfacePtr source_;
    COSInterfacePtr destination_;
};

} // namespace tesk
