// The utilities' regular-expression matcher.
#include "ut/ut.h"

#include <regex>
#include <stdexcept>
#include <string>

bool utRegexp(const char* text, const char* pattern)
{
    // Both compiling and matching can fail (a bad pattern, a match too
    // complex to finish); either way the caller gets one clear error.
    try {
        std::regex const compiled(pattern ? pattern : "", std::regex::extended);
        return std::regex_search(text ? text : "", compiled);
    } catch (const std::regex_error& e) {
        throw std::invalid_argument(std::string("utRegexp: cannot match the pattern '")
            + (pattern ? pattern : "") + "': " + e.what());
    }
}
