// The texts of name lists, for comparing them with literal lists.
#pragma once

#include <string>
#include <vector>

#include <tesk/COSNameID.h>
#include <tesk/COSString.h>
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

/// A null text shows as "<null>".
inline std::vector<std::string> texts(Enumeration<COSString> names)
{
    std::vector<std::string> result;
    while (names.hasMoreElements()) {
        const COSString name = names.nextElement();
        result.emplace_back(name.getText() ? name.getText() : "<null>");
    }
    return result;
}

} // namespace tesk::test
