// What the class listings share: how they print a class's members and how they return them.
#pragma once

#include <string>
#include <vector>

#include <resource/BaseMsgID.h>

struct vqArray_tag;

namespace tesk {

/// Prints a blank line, the label, "\n" and a blank line, each name on its own indented line,
/// and a blank line.
void printClassListing(const resource_core::BaseMsgID& label, const std::vector<std::string>& names);
/// Prints a blank line, the label, "\n" and a blank line: the listing with nothing in it.
void printEmptyClassListing(const resource_core::BaseMsgID& noMembersLabel);
/// A new n-by-1 cell array of the names; 0-by-1 for none.
vqArray_tag* createNameColumn(const std::vector<std::string>& names);

/// Prints the names found for the class name (with no output asked for), else returns them as
/// output 1. Nothing found prints the no-members label, the name given twice.
template <class Label, class NoMembersLabel>
void listClassMembers(
    int nlhs, vqArray_tag** plhs, const std::string& name, const std::vector<std::string>& names)
{
    if (nlhs > 0)
        plhs[0] = createNameColumn(names);
    else if (names.empty())
        printEmptyClassListing(NoMembersLabel(name, name));
    else
        printClassListing(Label(name), names);
}

} // namespace tesk
