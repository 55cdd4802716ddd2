/*
 * Checks what runs when a scope is left or something fails: the scope guards, the translation of
 * std::bad_alloc into the library's own exception, and the assertion macro. The guard tests write
 * to a log that outlives the guard, so the order of its entries shows when the guard ran relative
 * to the handler. Which of the two assertion tests is built depends on NDEBUG.
 */
#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Assert.h"
#include "foundation/OutOfMemory.h"
#include "foundation/ScopeExit.h"

namespace catalog = component_DOVRIK::catalog_class;

namespace {

using tesk::OnFailure;
using tesk::ScopeExit;

TEST(ScopeExit, RunsOnEveryExitUnlessDismissed)
{
    std::vector<std::string> log;
    {
        ScopeExit guard([&] { log.push_back("normal"); });
    }
    try {
        // Unwinding destroys the guard before the handler body starts, hence "raised" comes ahead
        // of "caught" in the log.
        ScopeExit guard([&] { log.push_back("raised"); });
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
        log.push_back("caught");
    }
    {
        ScopeExit guard([&] { log.push_back("dismissed"); });
        guard.dismiss();
    }
    EXPECT_EQ(log, (std::vector<std::string> { "normal", "raised", "caught" }));
}

TEST(OnFailure, RunsOnlyWhenLeftByAnException)
{
    std::vector<std::string> log;
    {
        // This scope ends normally, so "normal" must be missing from the expected log.
        OnFailure guard([&] { log.push_back("normal"); });
    }
    try {
        OnFailure guard([&] { log.push_back("raised"); });
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
        log.push_back("caught");
    }
    try {
        OnFailure guard([&] { log.push_back("dismissed"); });
        guard.dismiss();
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(log, (std::vector<std::string> { "raised", "caught" }));
}

// Regression: a guard asking only whether some exception is in flight fired
// inside a destructor run by unwinding even when its own scope ended well.
TEST(OnFailure, InsideADestructorDuringUnwindingFiresOnlyForItsOwnError)
{
    struct Undoer {
        std::vector<std::string>& log;
        bool raise;
        // Runs while the outer logic_error is unwinding. The inner error has to be caught in here,
        // because an exception that leaves a destructor ends the program.
        ~Undoer()
        {
            try {
                OnFailure guard([&] { log.push_back("undo"); });
                if (raise)
                    throw std::runtime_error("inner");
            } catch (const std::runtime_error&) {
            }
        }
    };
    std::vector<std::string> log;
    // With false the guard's scope ends well although "outer" is in flight, so nothing is logged;
    // with true "inner" leaves the scope and logs the one "undo".
    for (bool raise : { false, true }) {
        try {
            Undoer undoer { log, raise };
            throw std::logic_error("outer");
        } catch (const std::logic_error&) {
        }
    }
    EXPECT_EQ(log, (std::vector<std::string> { "undo" }));
}

TEST(TranslateOutOfMemory, TurnsOnlyAllocationFailureIntoTheLibrarysError)
{
    EXPECT_EQ(tesk::translateOutOfMemory([] { return 7; }), 7);
    int value = 0;
    // The explicit int& return type matters: comparing addresses shows that the reference itself
    // comes back and not a copy.
    int& same = tesk::translateOutOfMemory([&]() -> int& { return value; });
    EXPECT_EQ(&same, &value);

    try {
        tesk::translateOutOfMemory([] { throw std::bad_alloc(); });
        ADD_FAILURE() << "no error";
    } catch (const tesk::COSOutOfMemoryException& e) {
        EXPECT_STREQ(e.getID(), catalog::key_OutOfMemory().getName());
        EXPECT_STREQ(e.getMessage(), "Out of memory.  Type 'help memory' for your options.");
    }
    // Other exceptions pass through with their type unchanged, and so does an error that is
    // already the library's own.
    EXPECT_THROW(tesk::translateOutOfMemory([] { throw std::length_error("long"); }), std::length_error);
    EXPECT_THROW(tesk::translateOutOfMemory([] { throw tesk::COSOutOfMemoryException(); }),
        tesk::COSOutOfMemoryException);
}

#ifdef NDEBUG
TEST(TeskAssert, IsCompiledOutWithoutEvaluatingTheCondition)
{
    int evaluated = 0;
    // If the condition were evaluated, the counter would become 1 and the check below would fail.
    TESK_ASSERT(++evaluated < 0, "never checked");
    EXPECT_EQ(evaluated, 0);
}
#else
TEST(TeskAssertDeathTest, PrintsWhereAndWhyThenAborts)
{
    int evaluated = 0;
    // Holds when evaluated once, as 1 == 1; a second evaluation would leave the counter at 2.
    TESK_ASSERT(++evaluated == 1, "holds");
    EXPECT_EQ(evaluated, 1);
    EXPECT_DEATH(TESK_ASSERT(evaluated < 0, "count below zero"),
        "ErrorPathTest\\.cpp:[0-9]+: tesk assertion failed: evaluated < 0 \\(count below zero\\)");
}
#endif

} // namespace
