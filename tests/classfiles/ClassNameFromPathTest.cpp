// The class name a class file's or folder's path gives.
#include <gtest/gtest.h>

#include <string>

#include "classfiles/getClassNameFromPath.h"

using tesk::getClassNameFromPath;

namespace {

struct PathCase {
    const char* path;
    const char* name;
    bool inClassFolder;
};

class ClassNameFromPath : public testing::TestWithParam<PathCase> { };

std::string text(const tesk::COSString& name)
{
    return name.getText() ? name.getText() : "";
}

TEST_P(ClassNameFromPath, GivesTheDottedNameAndTheClassFolderFlag)
{
    const PathCase& c = GetParam();
    bool inClassFolder = !c.inClassFolder; // the call must set it either way
    EXPECT_EQ(text(getClassNameFromPath(c.path, &inClassFolder)), c.name);
    EXPECT_EQ(inClassFolder, c.inClassFolder);
    // The flag is optional.
    EXPECT_EQ(text(getClassNameFromPath(c.path, nullptr)), c.name);
}

INSTANTIATE_TEST_SUITE_P(Paths, ClassNameFromPath,
    testing::Values(PathCase { "/a/+pkg/+sub/N.m", "pkg.sub.N", false },
        PathCase { "/a/+pkg/@N/N.m", "pkg.N", true }, PathCase { "/a/+pkg/@N", "pkg.N", true },
        PathCase { "/a/+p/@C/+x/f.m", "p.C", true }, PathCase { "/a/N.old.m", "N", false },
        PathCase { "/a/+pkg/private/N.m", "pkg.N", false },
        // The scan starts at the second character: a leading "+" is no package.
        PathCase { "+pkg/N.m", "N", false }, PathCase { "/a/N.m", "N", false },
        PathCase { "/a/b", "", false }, PathCase { "/a/+pkg", "pkg", false },
        PathCase { "/a/+pkg/", "pkg", false },
        // No separator after the first character: the final part starts after a leading
        // separator, or at the start.
        PathCase { "N.m", "N", false }, PathCase { "/N.m", "N", false },
        // A sign inside a component is part of the name.
        PathCase { "/a/my+x.m", "my+x", false }, PathCase { "/a/b@c/N.m", "N", false },
        // Empty parts add nothing.
        PathCase { "/a/+/N.m", "N", false }, PathCase { "/a/.m", "", false }, PathCase { "/", "", false },
        PathCase { "", "", false }, PathCase { nullptr, "", false }));

} // namespace
