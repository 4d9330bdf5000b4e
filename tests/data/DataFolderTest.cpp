#include <gtest/gtest.h>

#include <cstdlib>

#include "DataFolder.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

TEST(DataFolder, ResolvesNamesIgnoringCase) {
    TempFolder temp;
    const DataFolder folder(temp.Path());
    EXPECT_EQ(folder.Resolve("Tousen.Dat"), temp.Path() / "Tousen.Dat");  // none yet: as spelt
    EXPECT_FALSE(folder.Contains("Tousen.Dat"));

    temp.Write("tousen.dat", {1});
    EXPECT_EQ(folder.Resolve("Tousen.Dat"), temp.Path() / "tousen.dat");
    EXPECT_TRUE(folder.Contains("TOUSEN.DAT"));
    EXPECT_FALSE(folder.Contains("Tousen4.Dat"));

    temp.Write("TOUSEN.DAT", {2});
    EXPECT_EQ(folder.Resolve("Tousen.Dat"), temp.Path() / "TOUSEN.DAT");  // first in name order
    temp.Write("Tousen.Dat", {3});
    EXPECT_EQ(folder.Resolve("Tousen.Dat"), temp.Path() / "Tousen.Dat");  // exact spelling first
}

TEST(DataFolder, DefaultIsTheProgramFolderWhenItHoldsDataOrCanBeWritten) {
    TempFolder temp;
    EXPECT_EQ(DefaultDataFolder(temp.Path()), temp.Path());

    // A program folder that cannot be written (here: one that does not exist)
    // sends the data to the per-user folder.
    const auto readOnly = temp.Path() / "no-such-folder";
    ::setenv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str(), 1);
    EXPECT_EQ(DefaultDataFolder(readOnly), temp.Path() / "xdg" / "digitrove");
    ::unsetenv("XDG_DATA_HOME");
}

TEST(DataFolder, UserFolderFollowsTheXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/digitrove"},
        {nullptr, "/home/me", "/home/me/.local/share/digitrove"},
        {"", "/home/me", "/home/me/.local/share/digitrove"},
        {"relative/path", "/home/me", "/home/me/.local/share/digitrove"},
        {nullptr, nullptr, "/tmp/.local/share/digitrove"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(UserDataFolder(c.xdg, c.home), std::filesystem::path(c.expected));
    }
}

}  // namespace
