// Runs steps one after another whatever they raise, keeping the first error for the caller:
// for releases and ends of life that must not stop half way.
#pragma once

#include <exception>

namespace tesk {

class FirstError {
public:
    template <typename Step>
    void run(Step&& step) noexcept
    {
        try {
            step();
        } catch (...) {
            if (!first_)
                first_ = std::current_exception();
        }
    }
    void rethrow() const
    {
        if (first_)
            std::rethrow_exception(first_);
    }

private:
    std::exception_ptr first_;
};

} // namespace tesk
