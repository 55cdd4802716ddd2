// A fresh folder under the temporary folder for one test's files, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

class ScratchFolder {
public:
    /// Named prefix-XXXXXX; an empty path when it cannot be made.
    explicit ScratchFolder(const char* prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return root_; }
    /// Writes the file at the relative path, making its folders; gives its whole path.
    std::filesystem::path write(const std::string& relative, const std::string& content) const;

private:
    std::filesystem::path root_;
};

} // namespace testsupport
