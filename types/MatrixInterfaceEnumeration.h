// MatrixInterfaceEnumeration: the objects an array value holds at any depth, found lazily.
#pragma once

#include <tesk/COSInterfacePtr.h>
#include <tesk/Enumeration.h>

#include <cstddef>

#include "types/ContainerStack.h"

namespace tesk {

/// Walks a value depth first, without recursion: the slots of cells, structs and class-folder
/// objects in order, each object array's elements in order, and the workspace object of each
/// function handle. It looks one object ahead and takes no reference on any array or object:
/// what it returns stays valid only while the value is alive and unchanged, so a walker that
/// releases references (and may so change or free the value) must not use it again.
class MatrixInterfaceEnumeration : public EnumerationUtil<COSInterface*> {
public:
    /// Finds the first object of the value.
    explicit MatrixInterfaceEnumeration(vqArray_tag* value);

    bool hasMoreElements() const override { return next_ != nullptr; }
    /// Raises ENoElements once the walk is over.
    COSInterface* nextElement() override;

private:
    // Moves next_ to the object after it, starting with the array given.
    void advance(vqArray_tag* pending);
    // Enters a container; gives back an object array or a function handle that has elements.
    vqArray_tag* examine(vqArray_tag* array);

    COSInterface* next_ = nullptr;
    ContainerStack stack_;
    // The object array being yielded: its elements and the index of the one to look at next.
    const COSInterfacePtr* objects_ = nullptr;
    std::size_t objectCount_ = 0;
    std::size_t objectIndex_ = 0;
};

} // namespace tesk
