// A scratch folder per test, removed after, with the search path emptied before and after.
#pragma once

#include "rulo/ru.h"
#include "rulo/rusim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class SearchPathTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // root/p1 = {D.m, +pkg/{+sub/, @C/C.m, E.m}}, every file a class file.
    std::filesystem::path makeP1();
    // Writes a file, making its folders.
    static void write(const std::filesystem::path& file, const std::string& text);
    static std::string classFile(const std::string& name) { return "classdef " + name + "\nend\n"; }
    static std::string functionFile(const std::string& name) { return "function " + name + "\nend\n"; }
    // The folder of a path entry, or of the current folder.
    static ruDir folderOf(const std::filesystem::path& folder);
    static std::string nameOf(const ruDir& folder);

    std::filesystem::path root;
};

// The host's is-class test: the file's first word is "classdef".
bool firstWordIsClassdef(const char* path);
