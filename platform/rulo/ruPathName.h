// Search-path stand-in: reading path texts.
#pragma once

#include <cstddef>

// The last component of a path text (a pointer into it); the whole text when it has no separator;
// null for a null or empty text, a text ending in a separator, or a form other than 0.
const char* ruSeparatePathName(const char* path, int form);
// Whether the character at position is a separator.
bool ruIsPathNameSep(const char* path, std::size_t position);
