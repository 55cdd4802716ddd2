// Changes of an array's layout that keep its elements in place: resizing by subscripts and
// adding a struct field.
#include "vq/vqCore.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Moves element `from` of one block into element `to` of another and zeroes the source, so
// releasing the source block leaves what moved alone. Both blocks hold elements of the same
// class and the same number of slots each.
void moveElement(
    vqDataBlock* source, std::size_t from, vqDataBlock* target, std::size_t to, std::size_t bytes)
{
    auto* src = static_cast<unsigned char*>(source->real);
    auto* dst = static_cast<unsigned char*>(target->real);
    std::memcpy(dst + to * bytes, src + from * bytes, bytes);
    std::memset(src + from * bytes, 0, bytes);
    if (source->imag && target->imag) {
        auto* srcImag = static_cast<unsigned char*>(source->imag);
        std::memcpy(static_cast<unsigned char*>(target->imag) + to * bytes, srcImag + from * bytes, bytes);
        std::memset(srcImag + from * bytes, 0, bytes);
    }
}

// The linear index under `to` of the element at linear index `index` under `from`; false when
// its subscripts fall outside `to`. Dimensions missing from either count as 1.
bool mapIndex(std::size_t index, std::span<const std::size_t> from, std::span<const std::size_t> to,
    std::size_t* mapped)
{
    const std::size_t rank = std::max(from.size(), to.size());
    std::size_t result = 0;
    std::size_t stride = 1;
    for (std::size_t d = 0; d < rank; ++d) {
        const std::size_t fromExtent = d < from.size() ? from[d] : 1;
        const std::size_t toExtent = d < to.size() ? to[d] : 1;
        const std::size_t subscript = index % fromExtent;
        index /= fromExtent;
        if (subscript >= toExtent)
            return false;
        result += subscript * stride;
        stride *= toExtent;
    }
    *mapped = result;
    return true;
}

} // namespace

void vqArrayCore::resize(vqArray_tag* array, std::vector<std::size_t> dims)
{
    vq::detail::normaliseDims(dims);
    if (std::ranges::equal(dims, vqArrayCore::dims(array)))
        return;
    const std::size_t n = vq::detail::elementCount(dims);
    const std::size_t before = count(array);
    reserveDims(array, dims.size());
    // The elements move, so they must be this header's alone.
    ensureExclusive(array, 0);
    vqDataBlock* old = array->data_;
    vqDataBlock* fresh = makeBlock(old->classID, array->complex_, n, old->fields);

    std::vector<std::size_t> target(before);
    std::vector<bool> kept(before);
    for (std::size_t i = 0; i < before; ++i)
        kept[i] = mapIndex(i, vqArrayCore::dims(array), dims, &target[i]);
    if (array->classID_ == vqOpaqueClass) {
        try {
            for (std::size_t i = 0; i < before; ++i)
                if (!kept[i])
                    vq::detail::releaseOpaqueWords(array, i, i + 1);
        } catch (...) {
            release(fresh);
            throw;
        }
    }
    // Nothing fails from here on.
    const std::size_t bytes = vq::detail::slotBytes(old->classID) * vq::detail::slotsPerElement(old);
    if (bytes != 0)
        for (std::size_t i = 0; i < before; ++i)
            if (kept[i])
                moveElement(old, i, fresh, target[i], bytes);
    array->data_ = fresh;
    writeDims(array, dims);
    // What is left in the old block (cell and struct values, handles) goes with it.
    release(old);
}

void vqArrayCore::addField(vqArray_tag* structArray, std::string name)
{
    ensureExclusive(structArray, 0);
    vqDataBlock* old = structArray->data_;
    std::vector<std::string> fields = old->fields;
    fields.push_back(std::move(name));
    vqDataBlock* fresh = makeBlock(vqStructClass, false, old->capacity, std::move(fields));
    const std::size_t before = old->fields.size();
    const std::size_t after = before + 1;
    auto** from = static_cast<vqArray_tag**>(old->real);
    auto** to = static_cast<vqArray_tag**>(fresh->real);
    for (std::size_t element = 0; element < old->capacity; ++element)
        for (std::size_t field = 0; field < before; ++field)
            std::swap(to[element * after + field], from[element * before + field]);
    structArray->data_ = fresh;
    release(old);
}
