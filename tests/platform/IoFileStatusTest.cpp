#include "services/io.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(IoFileStatus, GivesTheSizeOfAReadableFileAndFailsOtherwise)
{
    std::string pattern = (fs::temp_directory_path() / "io-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path file = folder / "C.m";
    std::ofstream(file) << "classdef C\nend\n";
    std::ofstream(folder / "empty.m");

    ioFileStatus status;
    ASSERT_TRUE(ioGetFileStatus(file.c_str(), &status));
    EXPECT_EQ(status.size, 15u);
    ASSERT_TRUE(ioGetFileStatus((folder / "empty.m").c_str(), &status));
    EXPECT_EQ(status.size, 0u);

    status.size = 7;
    const std::string missing = (folder / "missing.m").string();
    for (const char* path : { missing.c_str(), folder.c_str(), "", static_cast<const char*>(nullptr) }) {
        EXPECT_FALSE(ioGetFileStatus(path, &status)) << (path ? path : "(null)");
        EXPECT_EQ(status.size, 7u);
    }
    EXPECT_FALSE(ioGetFileStatus(file.c_str(), nullptr));
    fs::remove_all(folder);
}
