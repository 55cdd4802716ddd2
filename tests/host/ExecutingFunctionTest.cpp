// Whether a function handle points at the function running now, as property get and set
// functions ask about themselves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <dispatcher/LanguageFunction.h>
#include <vq/vq.h>

#include "foundation/HostServices.h"

namespace {

MfunctionFacts user(const char* name, int type = kFileFunctionType)
{
    return MfunctionFacts { name, type, {}, true, {} };
}

MfunctionFacts builtin(const char* name)
{
    return MfunctionFacts { name, kBuiltinFunctionType, {}, false, {} };
}

/// Calls the chain's functions one inside the other and asks, in the innermost, about a
/// language handle to the chain's function at `target` (none: a null handle).
bool askedInChain(const std::vector<MfunctionFacts>& chain, int target)
{
    std::vector<std::unique_ptr<mdsim::LanguageFunction>> functions;
    vqArray_tag* handle = nullptr;
    bool answer = false;
    auto callAt = [&](std::size_t i) {
        vqArray_tag* outputs[1] = {};
        functions[i]->dispatch_fh(0, outputs, 0, nullptr);
    };
    for (std::size_t i = 0; i < chain.size(); ++i) {
        functions.push_back(std::make_unique<mdsim::LanguageFunction>(
            chain[i], [&, i](int, vqArray_tag**, int, vqArray_tag**) {
                if (i + 1 < chain.size())
                    callAt(i + 1);
                else
                    answer = omIsExecutingFunction(handle, 0, nullptr);
            }));
    }
    if (target >= 0)
        handle = mdsim::createFunctionHandle(*functions[static_cast<std::size_t>(target)]);
    callAt(0);
    if (handle)
        vqDestroyArray(handle);
    return answer;
}

TEST(ExecutingFunction, AHandleIsExecutingWhileItsFunctionsOwnCodeRuns)
{
    struct Row {
        const char* what;
        std::vector<MfunctionFacts> chain;
        int target;
        bool executing;
    };
    const Row rows[] = {
        { "the function itself", { user("f") }, 0, true },
        { "a function it calls", { user("f"), user("g") }, 0, false },
        { "the called function's own handle", { user("f"), user("g") }, 1, true },
        { "a null handle", { user("f") }, -1, false },
        // A helper frame named with "_" stands for the innermost function that is not built in.
        { "under a built-in helper", { user("f"), builtin("_helper") }, 0, true },
        { "under a helper that is not built in", { user("f"), user("_helper") }, 0, false },
        { "under a built-in without the mark", { user("f"), builtin("helper") }, 0, false },
        // An adaptor is executing while the user function it called runs, and no deeper.
        { "an adaptor's method", { user("A", kAdaptorFunctionType), user("m", kClassMethodFunctionType) }, 0,
            true },
        { "an adaptor's own frame", { user("A", kAdaptorFunctionType) }, 0, true },
        { "below the adaptor's method",
            { user("A", kAdaptorFunctionType), user("m", kClassMethodFunctionType), user("g") }, 0, false },
        { "an adaptor under an adaptor", { user("A", kAdaptorFunctionType), user("B", kAdaptorFunctionType) },
            0, false },
        { "a built-in under an adaptor", { user("A", kAdaptorFunctionType), builtin("b") }, 0, false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(askedInChain(row.chain, row.target), row.executing) << row.what;
}

TEST(ExecutingFunction, NothingIsExecutingOutsideEveryFrame)
{
    mdsim::LanguageFunction f(user("f"), {});
    vqArray_tag* handle = mdsim::createFunctionHandle(f);
    EXPECT_FALSE(omIsExecutingFunction(handle, 0, nullptr));
    vqDestroyArray(handle);
}

} // namespace
