// Assertion helpers shared by the array and dispatcher stand-in tests.
#pragma once

#include <gtest/gtest.h>

#include "fl/except.h"

#include <functional>

// Expects fn to raise a user error with that identifier.
inline void expectArrayError(const char* id, const std::function<void()>& fn)
{
    try {
        fn();
        ADD_FAILURE() << "no error, expected " << id;
    } catch (const fl::except::IUserException& e) {
        EXPECT_EQ(e.GetID(), id);
    }
}
