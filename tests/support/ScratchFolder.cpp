/*
 * Makes a uniquely named folder, writes files below it and deletes the whole tree on destruction.
 */
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace testsupport {

ScratchFolder::ScratchFolder(const char* prefix)
{
    std::string pattern
        = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X's in the buffer itself, so pattern holds the real name after success.
    if (mkdtemp(pattern.data()))
        root_ = pattern;
}

ScratchFolder::~ScratchFolder()
{
    if (root_.empty())
        return;
    // With an error_code, remove_all reports file system errors there instead of throwing from the
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path ScratchFolder::write(const std::string& relative, const std::string& content) const
{
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << content;
    return file;
}

} // namespace testsupport
