/*
 * Keeps the functions of the calls in progress in one vector and answers which of them is running.
 * MExecutionFrame pushes on construction and pops on destruction, and the Mdispatcher queries read
 * from the back towards the front. Recursion adds a frame per call, so one function may appear
 * several times.
 */
#include "dispatcher/ExecutionStack.h"

#include "dispatcher/Mdispatcher.h"

#include <vector>

namespace {

std::vector<Mfh_DOVRIK_fn*>& frames()
{
    // Never freed, so frames can still be pushed and popped while static objects are destroyed at
    // exit.
    static auto* stack = new std::vector<Mfh_DOVRIK_fn*>;
    return *stack;
}

// The innermost frame's function that passes the test, searching outwards from the frame below
// `from` (the stack's size for the innermost); its position goes to `at`.
template <typename Test>
Mfh_DOVRIK_fn* innermost(std::size_t from, Test test, std::size_t* at = nullptr)
{
    const auto& stack = frames();
    // From 3 this tests positions 2, 1 and 0; from 0 it tests nothing.
    for (std::size_t i = from; i-- > 0;) {
        if (test(*stack[i])) {
            if (at)
                *at = i;
            return stack[i];
        }
    }
    return nullptr;
}

bool isScope(const Mfh_DOVRIK_fn& function)
{
    return function.is_user_function();
}

} // namespace

MExecutionFrame::MExecutionFrame(Mfh_DOVRIK_fn* function)
{
    frames().push_back(function);
}

MExecutionFrame::~MExecutionFrame()
{
    // Drops whatever is last, so frames must end in the reverse of the order in which they began.
    frames().pop_back();
}

Mfh_DOVRIK_fn* Mdispatcher::GetCurrentlyExecutingFunctionOnQueryableExecutionStack()
{
    return frames().empty() ? nullptr : frames().back();
}

Mfh_DOVRIK_fn* Mdispatcher::GetCurrentlyExecutingFunctionNotBuiltinOnQueryableExecutionStack()
{
    return innermost(frames().size(),
        [](const Mfh_DOVRIK_fn& function) { return function.get_FunctionType() != kBuiltinFunctionType; });
}

Mfh_DOVRIK_fn* Mdispatcher::GetCurrentlyExecutingFunctionScopeOnQueryableExecutionStack()
{
    return innermost(frames().size(), isScope);
}

Mfh_DOVRIK_fn* Mdispatcher::GetPreviouslyExecutingFunctionScopeOnQueryableExecutionStack()
{
    std::size_t current = 0;
    if (!innermost(frames().size(), isScope, &current))
        return nullptr;
    // If only A and C of the stack A, B, C, D are user functions, the first search stops at C,
    // position 2, and this one starts below it, passes B and returns A.
    return innermost(current, isScope);
}

int Mdispatcher::GetCurrentlyExecutingFunctionDepthOnQueryableExecutionStack()
{
    return static_cast<int>(frames().size());
}
