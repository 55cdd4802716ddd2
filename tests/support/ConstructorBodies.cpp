/*
 * Builds function bodies that forward to the construction and parent-function handlers, as class
 * code would. Each returned body owns its captured names or nested body, so it can run after the
 * builder has returned.
 */
#include "tests/support/ConstructorBodies.h"

#include <tesk/teskConstructionHandlers.h>
#include <tesk/teskParentFunction.h>
#include <vq/vq.h>

#include <vector>

namespace testsupport {

mdsim::FunctionBody objectUnderConstructionBody(mdsim::FunctionBody before)
{
    return [before = std::move(before)](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
        if (before)
            before(nlhs, plhs, nrhs, prhs);
        // Comes after before, so the object under construction is what finally stands in the first
        // output; one output is requested whatever nlhs says.
        teskInstance(1, plhs, 0, nullptr);
    };
}

mdsim::FunctionBody superclassCallBody(std::string superclass, bool isExplicit)
{
    return [superclass = std::move(superclass), isExplicit](
               int, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
        std::vector<const vqArray_tag*> inputs { vqCreateString(superclass.c_str()) };
        // The superclass name goes first and the constructor's own inputs follow: two inputs make
        // a call with three.
        inputs.insert(inputs.end(), prhs, prhs + nrhs);
        teskCallSuperclassConstructor(1, plhs, static_cast<int>(inputs.size()), inputs.data(), isExplicit);
    };
}

mdsim::FunctionBody constructorDoneBody(mdsim::FunctionBody before)
{
    return [before = std::move(before)](int nlhs, vqArray_tag** plhs, int nrhs, vqArray_tag** prhs) {
        if (before)
            before(nlhs, plhs, nrhs, prhs);
        // The object is fetched into a local because it is the handler's input, while plhs
        // receives the handler's answer.
        vqArray_tag* object = nullptr;
        teskInstance(1, &object, 0, nullptr);
        const vqArray_tag* output = object;
        teskConstructorDone(1, plhs, 1, &output);
    };
}

mdsim::FunctionBody parentHandleBody(std::string method, std::string base)
{
    return [method = std::move(method), base = std::move(base)](int, vqArray_tag** plhs, int, vqArray_tag**) {
        const vqArray_tag* inputs[] = { vqCreateString(method.c_str()), vqCreateString(base.c_str()) };
        teskParentFunction(1, plhs, 2, inputs);
    };
}

} // namespace testsupport
