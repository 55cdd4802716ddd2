#include "classfiles/getClassNameFromPath.h"

#include "rulo/ruPathName.h"

#include <cstring>
#include <string>

namespace tesk {

namespace {

// Joins a part to the dotted name; an empty part (a bare "+" folder, a file named ".m") adds
// nothing, so that no name holds an empty part.
void appendPart(std::string& name, const char* begin, const char* end)
{
    if (begin == end)
        return;
    if (!name.empty())
        name += '.';
    name.append(begin, end);
}

} // namespace

COSString getClassNameFromPath(const char* path, bool* inClassFolder)
{
    if (inClassFolder)
        *inClassFolder = false;
    if (!path || !*path)
        return COSString();
    const std::size_t length = std::strlen(path);
    const auto isSeparator = [path](std::size_t position) { return ruIsPathNameSep(path, position); };
    const auto componentEnd = [&](std::size_t position) {
        while (position < length && !isSeparator(position))
            ++position;
        return position;
    };

    std::string name;
    // Where the final part starts when no separator follows the first character: after a
    // leading separator, else at the start.
    std::size_t finalStart = isSeparator(0) ? 1 : 0;
    for (std::size_t i = 1; i < length; ++i) {
        if (isSeparator(i)) {
            finalStart = i + 1;
            continue;
        }
        // A sign inside a component is part of its name, not a marker.
        if ((path[i] != '+' && path[i] != '@') || !isSeparator(i - 1))
            continue;
        const std::size_t end = componentEnd(i + 1);
        appendPart(name, path + i + 1, path + end);
        if (path[i] == '@') {
            if (inClassFolder)
                *inClassFolder = true;
            return COSString(name.c_str());
        }
        if (end == length)
            return COSString(name.c_str());
        i = end;
        finalStart = end + 1;
    }
    const char* last = path + finalStart;
    if (const char* dot = std::strchr(last, '.'))
        appendPart(name, last, dot);
    return COSString(name.c_str());
}

} // namespace tesk
