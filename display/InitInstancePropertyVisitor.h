// InitInstancePropertyVisitor: stores the factory defaults of a new object's properties.
#pragma once

#include "display/InitPropertyVisitor.h"
#include "objects/Forward.h"

namespace tesk {

/// For each initialisable instance (non-static) property, stores its factory
/// default into the object: raw for a generic property (no set method, no
/// events), through the direct set as the system client otherwise.
class InitInstancePropertyVisitor : public InitPropertyVisitor {
public:
    explicit InitInstancePropertyVisitor(COSInterfaceI* object)
        : object_(object)
    {
    }

    bool isAttrRight(COSPropInfo* property) const override;
    void init(COSInterface* member) override;

private:
    COSInterfaceI* object_;
};

} // namespace tesk
