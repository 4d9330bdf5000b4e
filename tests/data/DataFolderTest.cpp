/*
 * Tests DataFolder's case-insensitive name lookup and the choice of data folder. DefaultDataFolder
 * uses the program folder only when it already holds a data file; otherwise it uses the per-user
 * folder that UserDataFolder derives from XDG_DATA_HOME and HOME.
 */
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
    // A file differing only in case resolves to its real spelling and counts as contained.
    EXPECT_EQ(folder.Resolve("Tousen.Dat"), temp.Path() / "tousen.dat");
    EXPECT_TRUE(folder.Contains("TOUSEN.DAT"));
    EXPECT_FALSE(folder.Contains("Tousen4.Dat"));

    // 'TOUSEN.DAT' comes before 'tousen.dat' in name order because uppercase letters sort before
    // lowercase ones.
    temp.Write("TOUSEN.DAT", {2});
    EXPECT_EQ(folder.Resolve("Tousen.Dat"), temp.Path() / "TOUSEN.DAT");  // first in name order
    temp.Write("Tousen.Dat", {3});
    EXPECT_EQ(folder.Resolve("Tousen.Dat"), temp.Path() / "Tousen.Dat");  // exact spelling first
}

TEST(DataFolder, DefaultIsThePerUserFolderUnlessTheProgramFolderHoldsData) {
    TempFolder temp;
    ::setenv("XDG_DATA_HOME", (temp.Path() / "xdg").c_str(), 1);
    // XDG_DATA_HOME points into the temp folder, so the per-user default lands at xdg/digitrove
    // there.
    const auto program = temp.Path() / "bin";
    std::filesystem::create_directories(program);
    struct Case {
        const char* name;
        const char* dataFile;  // written into the program folder first, or none
        bool programFolder;
    };
    // A writable build folder is no home for results: deleting it would take them along.
    const Case cases[] = {
        {"an empty, writable program folder", nullptr, false},
        {"a program folder that does not exist", nullptr, false},
        {"a portable copy with its calendar", "Tyusen.Dat", true},
        {"a portable copy with results in lower case", "tousen4.dat", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The "not exist" case looks at bin/gone, which is never created.
        const auto folder = std::string(c.name).find("not exist") != std::string::npos ? program / "gone" : program;
        if (c.dataFile) temp.Write(std::string("bin/") + c.dataFile, {1});
        EXPECT_EQ(DefaultDataFolder(folder), c.programFolder ? folder : temp.Path() / "xdg" / "digitrove");
        // The data file is removed after each case so it cannot carry over into the next.
        if (c.dataFile) std::filesystem::remove(program / c.dataFile);
    }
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
        // A relative or empty XDG_DATA_HOME is ignored in favour of HOME/.local/share, and with
        // neither variable set, /tmp is used as the base.
        EXPECT_EQ(UserDataFolder(c.xdg, c.home), std::filesystem::path(c.expected));
    }
}

}  // namespace
