// Printed text taken apart into its lines, for comparing what a dump prints line by line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace testsupport {

/// The lines of the text, without their line ends.
inline std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

} // namespace testsupport
