// MatrixEnum: an enumeration of at most one environment array.
#pragma once

#include <tesk/Enumeration.h>
#include <vq/vq.h>

namespace tesk {

/// Whether a property's array is one the matrix walk hands out: present,
/// real, and neither logical nor char.
inline bool isMatrixArray(const vqArray_tag* array)
{
    return array && !array->isComplex() && array->classID() != vqLogicalClass
        && array->classID() != vqCharClass;
}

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
