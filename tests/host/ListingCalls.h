// Calls of the class-listing built-ins as the dispatcher makes them, and what they give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <tesk/QueryDVFcnTable_tesk.h>
#include <ut/ut.h>
#include <vq/vq.h>

namespace testsupport {

/// What the listing prints when no output is asked for.
inline std::string printedListing(teskBuiltinHandler listing, const vqArray_tag* input)
{
    utsim::OutputCapture capture;
    const vqArray_tag* inputs[1] = { input };
    vqArray_tag* outputs[1] = {};
    listing(0, outputs, 1, inputs);
    EXPECT_EQ(outputs[0], nullptr);
    return capture.text();
}

/// The texts of an n-by-1 cell array; a failure for anything else.
inline std::vector<std::string> cellColumn(const vqArray_tag* cell)
{
    std::vector<std::string> texts;
    if (!cell || cell->classID() != vqCellClass || vqGetNumberOfDimensions(cell) != 2 || vqGetN(cell) != 1) {
        ADD_FAILURE() << "not an n-by-1 cell array";
        return texts;
    }
    for (std::size_t i = 0; i < vqGetM(cell); ++i)
        texts.push_back(vqArrayToStdString(vqGetCell(cell, i)));
    return texts;
}

/// The names the listing returns with one output asked for.
inline std::vector<std::string> listedNames(teskBuiltinHandler listing, const vqArray_tag* input)
{
    const vqArray_tag* inputs[1] = { input };
    vqArray_tag* outputs[1] = {};
    listing(1, outputs, 1, inputs);
    return cellColumn(outputs[0]);
}

} // namespace testsupport
