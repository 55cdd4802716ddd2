#include "classfiles/AttribValuePairs.h"

#include <new>
#include <utility>

#include <tesk/COSMsgException.h>
#include <vq/vq.h>

namespace tesk {

vqArray_tag* AVPair::keepCopy(const vqArray_tag* array)
{
    if (!array)
        return nullptr;
    vqArray_tag* const copy = vqCreateSharedDataCopy(array);
    if (!copy)
        throw COSOutOfMemoryException();
    vqSetArrayScope(copy, 0);
    return copy;
}

AVPair::AVPair(const AVPair& other)
    : name_(other.name_)
    , value_(keepCopy(other.value_))
{
}

AVPair& AVPair::operator=(const AVPair& other)
{
    if (this != &other) {
        vqArray_tag* const copy = keepCopy(other.value_);
        vqDestroyArray(value_);
        value_ = copy;
        name_ = other.name_;
    }
    return *this;
}

AVPair& AVPair::operator=(AVPair&& other) noexcept
{
    if (this != &other) {
        vqDestroyArray(value_);
        value_ = std::exchange(other.value_, nullptr);
        name_ = std::move(other.name_);
    }
    return *this;
}

AVPair::~AVPair()
{
    vqDestroyArray(value_);
}

void AVPairList::addPair(const char* name, vqArray_tag* value)
{
    COSString kept(name);
    vqArray_tag* const copy = AVPair::keepCopy(value);
    try {
        pairs_.emplace_back(std::move(kept), copy);
    } catch (const std::bad_alloc&) {
        // The pair was never made, so the copy has no owner yet.
        vqDestroyArray(copy);
        throw COSOutOfMemoryException();
    }
}

} // namespace tesk
