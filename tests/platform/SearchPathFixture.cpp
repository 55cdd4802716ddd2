#include "tests/platform/SearchPathFixture.h"

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

void SearchPathTest::SetUp()
{
    rusim::reset();
    std::string pattern = (fs::temp_directory_path() / "rulo-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
}

void SearchPathTest::TearDown()
{
    rusim::reset();
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

fs::path SearchPathTest::makeP1()
{
    const fs::path p1 = root / "p1";
    write(p1 / "D.m", classFile("D"));
    fs::create_directories(p1 / "+pkg" / "+sub");
    write(p1 / "+pkg" / "@C" / "C.m", classFile("C"));
    write(p1 / "+pkg" / "E.m", classFile("E"));
    return p1;
}

void SearchPathTest::write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

ruDir SearchPathTest::folderOf(const fs::path& folder)
{
    return ruFindDir(ruGetEnvironmentPath(), folder.c_str());
}

std::string SearchPathTest::nameOf(const ruDir& folder)
{
    char buffer[4096];
    return ruGetDirName(folder, buffer, sizeof buffer) ? buffer : "<none>";
}

bool firstWordIsClassdef(const char* path)
{
    std::ifstream in(path);
    std::string word;
    in >> word;
    return word == "classdef";
}
