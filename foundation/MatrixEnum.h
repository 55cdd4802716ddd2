// MatrixEnum: an enumeration of at most one environment array.
#pragma once

#include <tesk/Enumeration.h>

struct vqArray_tag;

namespace tesk {

/// Hands out the array it was made with once, then holds none. It does not
/// own the array.
class MatrixEnum : public EnumerationUtil<vqArray_tag*> {
public:
    explicit MatrixEnum(vqArray_tag* array)
        : array_(array)
    {
    }

    bool hasMoreElements() const override { return array_ != nullptr; }

    vqArray_tag* nextElement() override
    {
        if (!array_)
            throw ENoElements();
        vqArray_tag* array = array_;
        array_ = nullptr;
        return array;
    }

private:
    vqArray_tag* array_;
};

} // namespace tesk
