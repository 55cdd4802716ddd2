// What the class listings share: how they print a class's members and how they return them.
#pragma once

#include <string>
#include <vector>

#include <resource/BaseMsgID.h>

#include "host/ArgumentCounts.h"
#include "host/checkFcnArg.h"

struct vqArray_tag;

namespace tesk {

/// Prints a blank line, the label, "\n" and a blank line, each name on its own indented line,
/// and a blank line.
void printClassListing(const resource_core::BaseMsgID& label, const std::vector<std::string>& names);
/// Prints a blank line, the label, "\n" and a blank line: the listing with nothing in it.
void printEmptyClassListing(const resource_core::BaseMsgID& noMembersLabel);
/// A new n-by-1 cell array of the names; 0-by-1 for none.
vqArray_tag* createNameColumn(const std::vector<std::string>& names);

/// Runs one of the listings that return a column: checks the counts (one input, at most one
/// output), reads the argument, lets collect(class, names) add the names of a class found, and
/// prints them (no output asked for) or returns them as output 1. Nothing found prints the
/// no-members label, the name given twice.
template <class Label, class NoMembersLabel, class Collect>
void listClassMembers(int nlhs, vqArray_tag** plhs, int nrhs, const vqArray_tag** prhs, Collect collect)
{
    checkOneInputAtMostOneOutput(nlhs, nrhs);
    std::string name;
    COSClassI* cls = nullptr;
    std::vector<std::string> names;
    if (checkFcnArg(name, prhs, cls) == 0)
        collect(cls, names);
    if (nlhs > 0)
        plhs[0] = createNameColumn(names);
    else if (names.empty())
        printEmptyClassListing(NoMembersLabel(name, name));
    else
        printClassListing(Label(name), names);
}

} // namespace tesk
