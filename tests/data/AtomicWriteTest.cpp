/*
 * Tests WriteFileAtomically and IsAtomicWriteTemporary, each in a fresh TempFolder. The write
 * tests check the returned error code, the bytes in the target and the number of folder entries
 * afterwards. A staging file left behind by any write, whether it failed or not, shows up as an
 * extra entry.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AtomicWrite.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Reads the whole file in binary mode so its bytes, line ends included, compare exactly with what
// was written.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts every entry in the folder; a count above the expected files means a staging file was left
// behind.
std::size_t EntriesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(WriteFileAtomically, CreatesAndReplacesWithoutLeavingTemporaries) {
    TempFolder folder;
    const auto path = folder.Path() / "export.csv";
    ASSERT_FALSE(WriteFileAtomically(path, "first\n"));
    EXPECT_EQ(ReadText(path), "first\n");
    ASSERT_FALSE(WriteFileAtomically(path, "second, longer\n"));
    EXPECT_EQ(ReadText(path), "second, longer\n");
    ASSERT_FALSE(WriteFileAtomically(path, ""));
    EXPECT_EQ(ReadText(path), "");
    EXPECT_EQ(EntriesIn(folder.Path()), 1u);
}

TEST(WriteFileAtomically, KeepsPermissionsAndFollowsLinks) {
    TempFolder folder;
    const auto real = folder.Path() / "report.txt";
    folder.Write("report.txt", {'o', 'l', 'd'});
    // A non-default mode, checked again after the write, shows that the replacement carries over
    // the old file's permissions.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    const auto link = folder.Path() / "link.txt";
    std::filesystem::create_symlink("report.txt", link);

    // Writing through the link must change the file it points to and leave the link itself a link.
    ASSERT_FALSE(WriteFileAtomically(link, "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST(WriteFileAtomically, FailureLeavesTheOldFileWhole) {
    TempFolder folder;
    const auto dir = folder.Path() / "dir";
    std::filesystem::create_directory(dir);
    EXPECT_EQ(WriteFileAtomically(dir, "x"), std::errc::is_a_directory);
    EXPECT_EQ(WriteFileAtomically(folder.Path() / "missing" / "out.txt", "x"),
              std::errc::no_such_file_or_directory);

    // A folder that takes no new file: the old file stays as it was.
    const auto path = folder.Path() / "keep.txt";
    ASSERT_FALSE(WriteFileAtomically(path, "whole old contents"));
    // Root can create files in a folder without write permission, so this part runs only for other
    // users.
    if (::geteuid() != 0) {
        // Mode 0500 takes away write permission on the folder, so no staging file can be created
        // next to the target.
        ASSERT_EQ(::chmod(folder.Path().c_str(), 0500), 0);
        EXPECT_EQ(WriteFileAtomically(path, "new"), std::errc::permission_denied);
        ::chmod(folder.Path().c_str(), 0700);
        EXPECT_EQ(ReadText(path), "whole old contents");
    }
    EXPECT_EQ(EntriesIn(folder.Path()), 2u);
}

TEST(IsAtomicWriteTemporary, RecognisesOnlyItsOwnNames) {
    struct Case {
        const char* name;
        bool temporary;
    };
    // The single accepted name is a leading dot, the target name, sixteen lowercase hex digits and
    // .staging; each other case changes one of those parts.
    const Case cases[] = {
        {".Tousen.Dat.0123456789abcdef.staging", true},
        {"Tousen.Dat.0123456789abcdef.staging", false},
        {".Tousen.Dat.0123456789abcdeF.staging", false},
        {".Tousen.Dat.0123456789abcde.staging", false},
        {".Tousen.Dat.staging", false},
        {"Tousen.Dat", false},
        {".Tousen4.Dat.0123456789abcdef.staging", false},
        {".Tousen.Dat.0123456789abcdef.part", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsAtomicWriteTemporary(c.name, "Tousen.Dat"), c.temporary);
    }
}

}  // namespace
