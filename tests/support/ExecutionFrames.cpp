/*
 * Puts functions of the environment's language around a test body, either by dispatching a
 * function whose body calls back into the test or by placing a frame directly.
 */
#include "tests/support/ExecutionFrames.h"

#include <dispatcher/ExecutionStack.h>
#include <dispatcher/LanguageFunction.h>

namespace testsupport {

// Each level dispatches one function whose body recurses with depth - 1, so depth 2 gives two
// nested calls before the body runs at 0.
void inFrames(int depth, const std::function<void()>& body)
{
    if (depth <= 0) {
        body();
        return;
    }
    mdsim::LanguageFunction caller(
        MfunctionFacts {}, [&](int, vqArray_tag**, int, vqArray_tag**) { inFrames(depth - 1, body); });
    vqArray_tag* outputs[1] = {};
    caller.dispatch_fh(0, outputs, 0, nullptr);
}

void inMethodOfFile(const char* name, const char* filePath, const std::function<void()>& body)
{
    mdsim::LanguageFunction method(MfunctionFacts { name, kClassMethodFunctionType, {}, true, filePath }, {});
    // Declared after method, so it is destroyed first and never outlives the function it points
    // to.
    MExecutionFrame frame(&method);
    body();
}

void inMethodOfType(int typeIndex, const std::function<void()>& body)
{
    mdsim::LanguageFunction method(
        MfunctionFacts { "method", kClassMethodFunctionType, { typeIndex }, true, {} },
        [&](int, vqArray_tag**, int, vqArray_tag**) { body(); });
    vqArray_tag* outputs[1] = {};
    method.dispatch_fh(0, outputs, 0, nullptr);
}

} // namespace testsupport
