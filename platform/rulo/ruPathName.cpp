/*
 * Reads path texts by their '/' separators alone, without touching the disk; a null text is
 * accepted and gets a negative answer.
 */
#include "rulo/ruPathName.h"

#include <cstring>

const char* ruSeparatePathName(const char* path, int form)
{
    if (!path || !*path || form != 0)
        return nullptr;
    const char* last = std::strrchr(path, '/');
    if (!last)
        return path;
    return last[1] ? last + 1 : nullptr;
}

bool ruIsPathNameSep(const char* path, std::size_t position)
{
    return path && position < std::strlen(path) && path[position] == '/';
}
