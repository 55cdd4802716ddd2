// A folder's path text: whole however long, and none for a folder the path does not give.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "classfiles/folderPathText.h"
#include "rulo/rusim.h"
#include "tests/support/FolderPackages.h"
#include "tests/support/ScratchFolder.h"

namespace tesk {
namespace {

namespace fs = std::filesystem;

TEST(FolderPathText, GivesTheWholePathOrNone)
{
    rusim::reset();
    const testsupport::ScratchFolder scratch("tesk-folder-text-");
    // Eight levels of 250 characters: far past the first buffer tried.
    fs::path deep = scratch.path() / "entry";
    for (char letter = 'a'; letter < 'i'; ++letter)
        deep /= "+" + std::string(250, letter);
    fs::create_directories(deep);
    rusim::addpath(scratch.path() / "entry");
    const ruDir deepFolder = testsupport::folderOnPath(deep);

    EXPECT_EQ(deep.string(), folderPathText(deepFolder));
    EXPECT_EQ((scratch.path() / "entry").string(),
        folderPathText(testsupport::folderOnPath(scratch.path() / "entry")));
    EXPECT_EQ(std::nullopt, folderPathText(ruDir()));
    rusim::rmpath(scratch.path() / "entry");
    EXPECT_EQ(std::nullopt, folderPathText(deepFolder)) << "a folder that left the path";
    rusim::reset();
}

} // namespace
} // namespace tesk
