// DynamicPropValuePI: the DynamicValue_ property of meta.DynamicProperty objects.
#pragma once

#include "meta/COSPropT.h"

namespace tesk {

/// The dynamic property's value as an environment array, read and written through the
/// description's current type: an array type's value is the array held itself, any other
/// type's a new array made by its conversion from "any", which releaseValue destroys. A write
/// for a type without that conversion is dropped.
class DynamicPropValuePI : public COSPropT {
public:
    using COSPropT::COSPropT;

    COSValue getValue(COSInterface* metaObject) override;
    void setValue(COSInterface* metaObject, COSValue value) override;
    void releaseValue(COSInterface* metaObject, COSValue value) override;
    /// The objects and arrays of the value are reached through the meta object.
    bool canContainInterfaces() override { return true; }
    Enumeration<COSInterface*> getInterfaces(const COSClient* client, COSInterface* metaObject) override;
    Enumeration<vqArray_tag*> getDVArrays(const COSClient* client, COSInterface* metaObject) override;
};

} // namespace tesk
