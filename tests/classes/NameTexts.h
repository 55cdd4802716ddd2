// The texts of name lists, for comparing them with literal lists.
#pragma once

#include <string>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/Enumeration.h>

namespace tesk::test {

inline std::vector<std::string> texts(Enumeration<COSNameID> names)
{
    std::vector<std::string> result;
    while (names.hasMoreElements())
        result.emplace_back(names.nextElement().getText());
    return result;
}

inline std::vector<std::string> texts(const std::vector<COSNameID>& names)
{
    std::vector<std::string> result;
    for (const COSNameID& name : names)
        result.emplace_back(name.getText());
    return result;
}

} // namespace tesk::test
