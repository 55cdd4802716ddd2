// COSContext: the one root object of the class system in a process.
#pragma once

#include <tesk/Export.h>
#include <tesk/ZeroFilledNew.h>

namespace tesk {

/// Everything the whole process shares hangs from the context. It is made
/// by the first fetch, which also starts the class system up, and it lives
/// until the process ends.
class TESK_API COSContext : public ZeroFilledNew {
public:
    COSContext(const COSContext&) = delete;
    COSContext& operator=(const COSContext&) = delete;
    virtual ~COSContext() = default;

    /// The process's context, created and started up on the first call.
    static COSContext* getThreadContext();
    /// A context of its own, neither started up nor made the process's.
    [[nodiscard]] static COSContext* newContext();

protected:
    COSContext() = default;
};

} // namespace tesk
