// ZeroFilledNew: class-level new/delete on the utilities allocator.
#pragma once

#include <cstddef>

#include <tesk/COSMsgException.h>
#include <tesk/Export.h>
#include <ut/ut.h>

namespace tesk {

/// Base for classes made in numbers (table nodes, enumerators and their
/// handles): memory comes zero-filled from utCalloc and goes back through
/// utFree, and a failed allocation raises COSOutOfMemoryException instead of
/// returning null. Empty, so it adds nothing to the layout of a derived class.
class TESK_API ZeroFilledNew {
public:
    static void* operator new(std::size_t size)
    {
        void* block = utCalloc(1, size);
        if (!block)
            throw COSOutOfMemoryException();
        return block;
    }
    static void operator delete(void* block) noexcept { utFree(block); }

protected:
    ZeroFilledNew() = default;
    ~ZeroFilledNew() = default;
};

} // namespace tesk
