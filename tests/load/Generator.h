// Generator: the seeded sequence of operations of the random model test.
#pragma once

#include <cstdint>

#include "tests/load/Model.h"
#include "tests/load/Operation.h"

namespace tesk::loadtest {

/// Draws each operation from its seed and the model's state, so that one seed always gives the
/// same sequence. The numbers come from a generator of its own, not the standard library's
/// distributions, whose results differ from one library to another.
class Generator {
public:
    explicit Generator(std::uint64_t seed)
        : state_(seed)
    {
    }

    Operation next(const Model& model);

private:
    std::uint64_t nextWord();
    int below(int bound);
    bool chance(int percent) { return below(100) < percent; }
    int pickVariable(const Model& model);
    Event pickEvent();
    ClassShape pickShape();
    ListenerShape pickListener(const Model& model);

    std::uint64_t state_;
};

} // namespace tesk::loadtest
