#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

#include "FolderLock.h"
#include "LotteryFiles.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// A second writer waits a bounded time (pausing through the seam), then is
// told that the folder is in use; once the first one is done it gets the lock.
TEST(FolderLock, ASecondWriterWaitsABoundedTimeThenIsRefused) {
    const TempFolder temp;
    std::chrono::milliseconds paused{0};
    const LockPause pause = [&paused](std::chrono::milliseconds step) { paused += step; };
    std::optional<FolderLock> first(std::in_place, temp.Path(), std::chrono::milliseconds(0), pause);
    ASSERT_TRUE(first->Held());
    {
        const FolderLock second(temp.Path(), std::chrono::milliseconds(300), pause);
        EXPECT_FALSE(second.Held());
        EXPECT_EQ(second.Error(), FolderInUse());
        EXPECT_EQ(paused, std::chrono::milliseconds(300));
    }
    first.reset();
    const FolderLock third(temp.Path(), std::chrono::milliseconds(0), pause);
    EXPECT_TRUE(third.Held());
}

// Staging files a killed writer left (under the unique names and the fixed
// names of earlier versions) go when the next writer takes the lock; other
// files stay, and a whole-file replace leaves no staging file behind.
TEST(FolderLock, StaleStagingFilesGoWhenTheLockIsTaken) {
    const TempFolder temp;
    std::filesystem::create_directory(temp.Path() / "Import_Backup");
    const char* const stale[] = {".Tousen.Dat.a1B2c3.staging", "Tousen.Dat.import", "tyusen.dat.IMPORT",
                                 "Tousen4.Dat.part", "Import_Backup/.NUMBERS3_Tousen.Dat.zZ9yY8.staging"};
    const char* const kept[] = {"Tousen.Dat", "notes.staging", "Tousen.Dat.import.txt", "Import_Backup/NUMBERS3_Tousen.Dat"};
    for (const char* name : stale) temp.Write(name, {1, 2, 3});
    for (const char* name : kept) temp.Write(name, {4});
    {
        const FolderLock lock(temp.Path());
        ASSERT_TRUE(lock.Held());
        for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(temp.Path() / name)) << name;
        for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(temp.Path() / name)) << name;
        const std::uint8_t bytes[] = {7, 7};
        ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tousen.Dat", bytes));
    }
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path())) {
        EXPECT_FALSE(IsStagingName(entry.path().filename().string())) << entry.path();
        ++entries;
    }
    EXPECT_EQ(temp.Read("Tousen.Dat"), (std::vector<std::uint8_t>{7, 7}));
    EXPECT_EQ(entries, 5u);  // Tousen.Dat, notes.staging, Tousen.Dat.import.txt, Import_Backup, the lock file
}

}  // namespace
