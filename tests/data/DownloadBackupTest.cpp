// The data files backed up before a download and put back after a failed one.
#include <gtest/gtest.h>

#include <map>

#include "DownloadBackup.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

using Files = std::map<std::string, std::string>;  // name -> bytes

Files FilesIn(const std::filesystem::path& folder) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return files;
}

void WriteFiles(const TempFolder& temp, const std::filesystem::path& sub, const Files& files) {
    for (const auto& [name, bytes] : files)
        temp.Write((sub / name).string(), {bytes.begin(), bytes.end()});
}

// A download that failed after writing these files under the library's names.
const Files kDownloaded = {
    {"tousen.dat", "new 3"}, {"tousen4.dat", "new 4"}, {"tyusen.dat", "new T"}};

TEST(DownloadBackup, AFailedDownloadLeavesTheFolderAsItWas) {
    const struct {
        const char* name;
        Files before;     // the data folder
        Files oldBackup;  // copies an earlier attempt left
        Files renamed;    // the data files under the names the library writes
    } cases[] = {
        {"all three",
         {{"Tousen.Dat", "3"}, {"Tousen4.Dat", "4"}, {"Tyusen.Dat", "T"}},
         {},
         {{"tousen.dat", "3"}, {"tousen4.dat", "4"}, {"tyusen.dat", "T"}}},
        {"other spellings and the news",
         {{"TOUSEN.DAT", "3"}, {"tousen4.dat", "4"}, {"Tyusen.dat", "T"}, {"News.txt", "N"}},
         {},
         {{"tousen.dat", "3"}, {"tousen4.dat", "4"}, {"tyusen.dat", "T"}, {"news.txt", "N"}}},
        {"an empty folder", {}, {{"Tousen4.Dat", "stale"}}, {}},
        {"one missing, a stale copy of it",
         {{"Tousen.Dat", "3"}, {"Tyusen.Dat", "T"}},
         {{"Tousen4.Dat", "stale"}, {"Tousen.Dat", "older"}},
         {{"tousen.dat", "3"}, {"tyusen.dat", "T"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const DataFolder folder(temp.Path());
        WriteFiles(temp, "", c.before);
        if (!c.oldBackup.empty()) {
            std::filesystem::create_directory(temp.Path() / "TroveData_Backup");
            WriteFiles(temp, "TroveData_Backup", c.oldBackup);
        }

        DownloadBackup backup;
        ASSERT_FALSE(BackUpBeforeDownload(folder, backup));
        EXPECT_EQ(FilesIn(temp.Path()), c.renamed);
        // The backup holds the data files as they are now, under the programs' names.
        Files expectedCopies;
        for (const auto& file : kDownloadedDataFiles) {
            const auto it = c.renamed.find(std::string(file.library));
            if (it != c.renamed.end()) expectedCopies[std::string(file.program)] = it->second;
        }
        EXPECT_EQ(FilesIn(temp.Path() / "TroveData_Backup"), expectedCopies);

        WriteFiles(temp, "", kDownloaded);
        RestoreAfterFailedDownload(folder, backup);
        Files expected = c.before;
        if (expected.count("News.txt")) {  // the news is not the backup's business
            expected.erase("News.txt");
            expected["news.txt"] = "N";
        }
        EXPECT_EQ(FilesIn(temp.Path()), expected);
    }
}

TEST(DownloadBackup, ACopyThatCannotBeMadeStopsBeforeAnythingIsRenamed) {
    TempFolder temp;
    const DataFolder folder(temp.Path());
    WriteFiles(temp, "", {{"Tousen.Dat", "3"}});
    temp.Write("TroveData_Backup", {'x'});  // a file where the folder should be
    DownloadBackup backup;
    EXPECT_TRUE(BackUpBeforeDownload(folder, backup));
    EXPECT_EQ(FilesIn(temp.Path()), (Files{{"Tousen.Dat", "3"}, {"TroveData_Backup", "x"}}));
}

}  // namespace
