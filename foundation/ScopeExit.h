// ScopeExit and OnFailure: cleanup that runs when a scope ends, always or only
// when it ends by an exception, in place of catch-all blocks that rethrow.
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

namespace tesk {

/// Runs the callable when the scope ends, however it ends, unless dismissed.
/// The callable runs from a destructor, so it must not raise: an error there
/// while another one unwinds would end the process.
template <typename F>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(F action) noexcept(std::is_nothrow_move_constructible_v<F>)
        : action_(std::move(action))
    {
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit()
    {
        if (armed_)
            action_();
    }

    /// The scope ends without the cleanup: what it would undo is kept.
    void dismiss() noexcept { armed_ = false; }

private:
    F action_;
    bool armed_ = true;
};

/// Runs the callable only when the scope is left by an exception raised
/// after the guard was made. Counting the exceptions in flight (rather than
/// asking whether any is) keeps a guard made inside a destructor that runs
/// during unwinding from firing when that destructor's own scope ends well.
template <typename F>
class [[nodiscard]] OnFailure {
public:
    explicit OnFailure(F action) noexcept(std::is_nothrow_move_constructible_v<F>)
        : action_(std::move(action))
        , exceptions_(std::uncaught_exceptions())
    {
    }
    OnFailure(const OnFailure&) = delete;
    OnFailure& operator=(const OnFailure&) = delete;
    ~OnFailure()
    {
        if (armed_ && std::uncaught_exceptions() > exceptions_)
            action_();
    }

    /// The work succeeded far enough that a later error must not undo it.
    void dismiss() noexcept { armed_ = false; }

private:
    F action_;
    int exceptions_;
    bool armed_ = true;
};

} // namespace tesk
