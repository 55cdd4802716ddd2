// TestArrayType: a data type for tests whose values are environment arrays.
#pragma once

#include <vq/vq.h>

#include "sim/TestDataType.h"

namespace tesk::sim {

/// Copies share the data and stay off the array list, as a held value must;
/// destroying a value frees its header. Still counts copies and destroys.
class TestArrayType : public TestDataType {
public:
    explicit TestArrayType(const char* name)
        : TestDataType(name, nullptr, kPointerStorage)
    {
    }

    bool isDOVRIKArrayType() const override { return true; }
    COSValue copy(COSValue value) const override
    {
        ++copies;
        auto* array = pointerValue<vqArray_tag*>(value);
        return array ? COSValue(vqCreateSharedCopyNotOnArrayList(array)) : COSValue();
    }
    void destroy(COSValue value) const override
    {
        ++destroys;
        vqDestroyArray(pointerValue<vqArray_tag*>(value));
    }
};

} // namespace tesk::sim
