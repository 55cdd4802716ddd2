#include "vq/vqCore.h"

#include "ut/ut.h"

namespace vq::detail {

std::vector<ListFrame>* gListFrames = nullptr;
ContextCounts gAllocLists;
ContextCounts gArrayLists;

} // namespace vq::detail

namespace {

using vq::detail::gAllocLists;
using vq::detail::gArrayLists;
using vq::detail::gListFrames;
using vq::detail::ListFrame;

struct PendingBlock {
    void* block;
    std::size_t bytes;
};

// Context 0 is the top level and is never left. Never freed at exit, like the arrays. Every
// enter and leave asks for them: after the first call that is a load and a test.
std::vector<std::vector<PendingBlock>>* gAllocFrames = nullptr;

[[gnu::noinline]] std::vector<ListFrame>& makeListFrames()
{
    gListFrames = vq::detail::guardAllocation([] { return new std::vector<ListFrame>(1); });
    return *gListFrames;
}

[[gnu::noinline]] std::vector<std::vector<PendingBlock>>& makeAllocFrames()
{
    gAllocFrames = vq::detail::guardAllocation([] { return new std::vector<std::vector<PendingBlock>>(1); });
    return *gAllocFrames;
}

inline std::vector<ListFrame>& madeListFrames()
{
    return gListFrames ? *gListFrames : makeListFrames();
}

inline std::vector<std::vector<PendingBlock>>& madeAllocFrames()
{
    return gAllocFrames ? *gAllocFrames : makeAllocFrames();
}

// Makes the contexts entered and not made yet; an allocation failure leaves them as they were.
template <class Frames>
[[gnu::noinline]] void makeDeferred(Frames& frames, std::size_t& deferred)
{
    vq::detail::guardAllocation([&] { frames.resize(frames.size() + deferred); });
    deferred = 0;
}

// Every frame entered, made.
inline std::vector<ListFrame>& listFrames()
{
    auto& frames = madeListFrames();
    if (gArrayLists.deferred != 0)
        makeDeferred(frames, gArrayLists.deferred);
    return frames;
}

inline std::vector<std::vector<PendingBlock>>& allocFrames()
{
    auto& frames = madeAllocFrames();
    if (gAllocLists.deferred != 0)
        makeDeferred(frames, gAllocLists.deferred);
    return frames;
}

// Leaves the contexts from context on when none of them was made; false when made ones are
// left to leave. A context already left, or 0, the top level, is no open one: nothing to do.
inline bool leaveUnmade(int context, vq::detail::ContextCounts& counts)
{
    if (context < 1 || static_cast<std::size_t>(context) >= counts.depth)
        return true;
    if (static_cast<std::size_t>(context) < counts.depth - counts.deferred)
        return false;
    counts.deferred -= counts.depth - static_cast<std::size_t>(context);
    counts.depth = static_cast<std::size_t>(context);
    return true;
}

[[gnu::noinline]] void leaveAllocFrames(std::size_t context)
{
    auto& frames = madeAllocFrames();
    gAllocLists.deferred = 0;
    while (frames.size() > context) {
        for (const PendingBlock& pending : frames.back())
            utFree(pending.block);
        frames.pop_back();
    }
    gAllocLists.depth = frames.size();
}

// Out of line: most exits keep nothing. A kept array lies on a made frame, so the one below
// the context is made too.
[[gnu::noinline]] void keepOnEnclosing(int context, vqArray_tag* const* keep, int count)
{
    for (int i = 0; i < count; ++i) {
        vqArray_tag* kept = keep[i];
        if (kept && vqArrayCore::listContext(kept) >= context)
            vqArrayCore::listOn(kept, context - 1);
    }
}

[[gnu::noinline]] void leaveListFrames(std::size_t context)
{
    auto& frames = madeListFrames();
    gArrayLists.deferred = 0;
    // Innermost first. Destroying one array may make others (a payload's clean-up runs
    // code); they land on the frame being drained and go with it, and so does a context such
    // code entered and left open, made or not.
    while (frames.size() > context) {
        while (vqArray_tag* last = frames.back().tail)
            vqArrayCore::destroy(last);
        frames.pop_back();
    }
    gArrayLists.deferred = 0;
    gArrayLists.depth = frames.size();
}

} // namespace

namespace vq::detail {

void raiseTooManyContexts()
{
    raiseOutOfMemory();
}

void restoreAllocListContext(int context)
{
    if (!leaveUnmade(context, gAllocLists))
        leaveAllocFrames(static_cast<std::size_t>(context));
}

void exitArrayListContext(int context, vqArray_tag* const* keep, int count)
{
    if (context < 1 || static_cast<std::size_t>(context) >= gArrayLists.depth)
        return;
    if (keep && count > 0)
        keepOnEnclosing(context, keep, count);
    if (!leaveUnmade(context, gArrayLists))
        leaveListFrames(static_cast<std::size_t>(context));
}

} // namespace vq::detail

inline void vqArrayCore::linkAtEnd(vqArray_tag* array, vqArray_tag*& head, vqArray_tag*& tail, int context)
{
    array->listContext_ = context;
    array->prev_ = tail;
    array->next_ = nullptr;
    if (tail)
        tail->next_ = array;
    else
        head = array;
    tail = array;
}

// Every new temporary comes here: one frame, not three.
void vqArrayCore::listOnCurrent(vqArray_tag* array)
{
    if (array->listContext_ >= 0)
        unlist(array);
    auto& frames = listFrames();
    ListFrame& frame = frames.back();
    linkAtEnd(array, frame.head, frame.tail, static_cast<int>(frames.size()) - 1);
}

void vqArrayCore::listOn(vqArray_tag* array, int context)
{
    unlist(array);
    ListFrame& frame = listFrames()[static_cast<std::size_t>(context)];
    linkAtEnd(array, frame.head, frame.tail, context);
}

void vqSetArrayScope(vqArray_tag* array, int scope)
{
    vq::detail::need(array);
    vqArrayCore::setScope(array, scope);
    if (scope == 0)
        vqArrayCore::unlist(array);
    else if (!vqArrayCore::isContained(array) && vqArrayCore::listContext(array) < 0)
        vqArrayCore::listOnCurrent(array);
}

vqArray_tag* vqPreparePropertyValueForContainment(vqArray_tag* array)
{
    if (array)
        vqSetArrayScope(array, 0);
    return array;
}

void* vqCallocEx(std::size_t count, std::size_t size)
{
    // utCalloc refuses a count * size that overflows.
    void* block = utCalloc(count, size);
    if (!block)
        return nullptr;
    try {
        allocFrames().back().push_back({ block, count * size });
    } catch (...) {
        utFree(block);
        return nullptr;
    }
    return block;
}

namespace vq::detail {

bool findPendingBlock(const void* block, std::size_t* bytes)
{
    for (const auto& frame : madeAllocFrames())
        for (const PendingBlock& pending : frame)
            if (pending.block == block) {
                *bytes = pending.bytes;
                return true;
            }
    return false;
}

void takePendingBlock(const void* block)
{
    for (auto& frame : madeAllocFrames())
        for (auto it = frame.begin(); it != frame.end(); ++it)
            if (it->block == block) {
                frame.erase(it);
                return;
            }
}

} // namespace vq::detail

namespace vqsim {

int arrayListDepth()
{
    return static_cast<int>(gArrayLists.depth) - 1;
}
int allocListDepth()
{
    return static_cast<int>(gAllocLists.depth) - 1;
}

} // namespace vqsim
