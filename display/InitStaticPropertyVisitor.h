// InitStaticPropertyVisitor: sets up the values of a class's static properties.
#pragma once

#include "display/InitPropertyVisitor.h"

namespace tesk {

/// For each initialisable static generic property, reads its value with no
/// object, which sets the static value up, and hands the value straight
/// back (to the holder given, the class's meta object). Other properties
/// are left alone.
class InitStaticPropertyVisitor : public InitPropertyVisitor {
public:
    explicit InitStaticPropertyVisitor(COSInterface* holder = nullptr)
        : holder_(holder)
    {
    }

    bool isAttrRight(COSPropInfo* property) const override;
    void init(COSInterface* member) override;

private:
    COSInterface* holder_;
};

} // namespace tesk
