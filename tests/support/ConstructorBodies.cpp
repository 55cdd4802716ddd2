#include "tests/support/ConstructorBodies.h"

#include <tesk/teskConstructionHandlers.h>

namespace testsupport {

mdsim::FunctionBody objectUnderConstructionBody(mdsim::FunctionBody before)
{
    return [before = std::move(before)](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
        if (before)
            before(nlhs, plhs, nrhs, prhs);
        teskInstance(1, plhs, 0, nullptr);
    };
}

} // namespace testsupport
