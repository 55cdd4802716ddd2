/*
 * Prints class members as an indented list, or returns them as a cell column. The printing
 * functions frame the label the same way, so an empty listing differs just in having no names and
 * no closing line.
 */
#include "host/ClassListing.h"

#include <services/Newline.h>
#include <tesk/COSMsgException.h>
#include <ut/ut.h>
#include <vq/vq.h>

namespace tesk {

void printClassListing(const resource_core::BaseMsgID& label, const std::vector<std::string>& names)
{
    utPrintf("%s", GetNewline());
    writeI18nTextID(label);
    // The first newline ends the label's own line; GetNewline then supplies the spacing.
    utPrintf("\n%s", GetNewline());
    for (const std::string& name : names)
        utPrintf("    %s\n", name.c_str());
    utPrintf("%s", GetNewline());
}

void printEmptyClassListing(const resource_core::BaseMsgID& noMembersLabel)
{
    utPrintf("%s", GetNewline());
    writeI18nTextID(noMembersLabel);
    utPrintf("\n%s", GetNewline());
}

vqArray_tag* createNameColumn(const std::vector<std::string>& names)
{
    vqArray_tag* cell = vqCreateCellMatrix(names.size(), 1);
    // Cells are filled by linear index, which in a single column equals the row.
    for (std::size_t i = 0; i < names.size(); ++i)
        vqSetCell(cell, i, vqCreateString(names[i].c_str()));
    return cell;
}

} // namespace tesk
