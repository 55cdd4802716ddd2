#include "vq/vqCore.h"

vqArray_tag* vqCreateClassFolderObject(std::size_t m, std::size_t n, int nfields, const char** fieldNames)
{
    return vqArrayCore::make(
        vqObjectClass, vqReal, { m, n }, vq::detail::checkedFieldNames(nfields, fieldNames));
}

void vqSetCell_730(vqArray_tag* container, std::size_t slot, vqArray_tag* value)
{
    vq::detail::need(container);
    if (!vq::detail::isContainerClass(container->classID()))
        vqErrMsgIdAndTxt(vq::kErrWrongClass, "vqSetCell_730 needs a cell, struct or object, not %s.",
            vqGetClassName(container));
    const std::size_t slots
        = vqArrayCore::count(container) * vq::detail::slotsPerElement(vqArrayCore::data(container));
    if (slot >= slots)
        vqErrMsgIdAndTxt(
            vq::kErrIndexOutOfRange, "Slot %zu is out of range for an array of %zu slots.", slot, slots);
    vqArrayCore::storeInSlot(container, slot, value);
}

vqArray_tag* vqUnshareShallowEx(vqArray_tag* array, int /*stackSize*/)
{
    // Unsharing a container already shares its elements instead of copying them: one level.
    return vqUnshareEx(array);
}
