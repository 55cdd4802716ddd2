#include "vq/vqCore.h"

#include "ut/ut.h"

namespace {

struct ListFrame {
    vqArray_tag* head = nullptr;
    vqArray_tag* tail = nullptr;
};

struct PendingBlock {
    void* block;
    std::size_t bytes;
};

// Context 0 is the top level and is never left. Never freed at exit, like the arrays. Every
// enter and leave asks for them: after the first call that is a load and a test.
std::vector<ListFrame>* gListFrames = nullptr;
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

inline std::vector<ListFrame>& listFrames()
{
    return gListFrames ? *gListFrames : makeListFrames();
}

inline std::vector<std::vector<PendingBlock>>& allocFrames()
{
    return gAllocFrames ? *gAllocFrames : makeAllocFrames();
}

bool isOpen(int context, std::size_t depth)
{
    return context >= 1 && static_cast<std::size_t>(context) < depth;
}

} // namespace

void vqArrayCore::listOnCurrent(vqArray_tag* array)
{
    listOn(array, static_cast<int>(listFrames().size()) - 1);
}

void vqArrayCore::listOn(vqArray_tag* array, int context)
{
    unlist(array);
    ListFrame& frame = listFrames()[static_cast<std::size_t>(context)];
    array->listContext_ = context;
    array->prev_ = frame.tail;
    array->next_ = nullptr;
    if (frame.tail)
        frame.tail->next_ = array;
    else
        frame.head = array;
    frame.tail = array;
}

void vqArrayCore::unlist(vqArray_tag* array)
{
    if (array->listContext_ < 0)
        return;
    ListFrame& frame = listFrames()[static_cast<std::size_t>(array->listContext_)];
    if (array->prev_)
        array->prev_->next_ = array->next_;
    else
        frame.head = array->next_;
    if (array->next_)
        array->next_->prev_ = array->prev_;
    else
        frame.tail = array->prev_;
    array->listContext_ = -1;
    array->prev_ = nullptr;
    array->next_ = nullptr;
}

int vqEnterNewAllocListContext()
{
    auto& frames = allocFrames();
    vq::detail::guardAllocation([&] { frames.emplace_back(); });
    return static_cast<int>(frames.size()) - 1;
}

void vqRestorePreviousAllocListContext(int context)
{
    auto& frames = allocFrames();
    if (!isOpen(context, frames.size()))
        return;
    while (frames.size() > static_cast<std::size_t>(context)) {
        for (const PendingBlock& pending : frames.back())
            utFree(pending.block);
        frames.pop_back();
    }
}

int vqEnterNewArrayListContext()
{
    auto& frames = listFrames();
    vq::detail::guardAllocation([&] { frames.emplace_back(); });
    return static_cast<int>(frames.size()) - 1;
}

void vqExitArrayListContext(int context, vqArray_tag* const* keep, int count, int /*flag*/)
{
    auto& frames = listFrames();
    if (!isOpen(context, frames.size()))
        return;
    for (int i = 0; keep && i < count; ++i) {
        vqArray_tag* kept = keep[i];
        if (kept && vqArrayCore::listContext(kept) >= context)
            vqArrayCore::listOn(kept, context - 1);
    }
    // Innermost first. Destroying one array may make others (a payload's clean-up runs
    // code); they land on the frame being drained and go with it.
    while (frames.size() > static_cast<std::size_t>(context)) {
        while (vqArray_tag* last = frames.back().tail)
            vqArrayCore::destroy(last);
        frames.pop_back();
    }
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
    for (const auto& frame : allocFrames())
        for (const PendingBlock& pending : frame)
            if (pending.block == block) {
                *bytes = pending.bytes;
                return true;
            }
    return false;
}

void takePendingBlock(const void* block)
{
    for (auto& frame : allocFrames())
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
    return static_cast<int>(listFrames().size()) - 1;
}
int allocListDepth()
{
    return static_cast<int>(allocFrames().size()) - 1;
}

} // namespace vqsim
