// Compiled-extension files for tests: a file on disk whose entry function is a C++ callable.
#pragma once

#include <dispatcher/LanguageFunction.h>

#include <filesystem>
#include <functional>

class Mdispatcher;

namespace simext {

// Writes the file <folder>/<name> (the name with its extension) and makes a call of its function
// in the dispatcher run the entry, which plays the extension's entry function. Answers the
// file's path.
std::filesystem::path writeExtension(Mdispatcher& dispatcher, const std::filesystem::path& folder,
    const char* name, std::function<void()> entry);

} // namespace simext
