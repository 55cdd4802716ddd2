#include "tests/support/ExecutionFrames.h"

#include <dispatcher/LanguageFunction.h>

namespace testsupport {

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

} // namespace testsupport
