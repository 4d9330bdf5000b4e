/*
 * Tests Tousen.Dat, the 32-byte result records, and Tyusen.Dat, the 8-byte calendar dates. It
 * covers counting entries from a file's size and loading them into tables the caller sized. It
 * also covers appending, writing or clearing the slot for a draw number, matching names without
 * regard to case, and loading oversized random files within a fixed bound. Write calls return a
 * value that is false on success and true with a reason on refusal.
 */
#include <gtest/gtest.h>

#include <random>

#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "RawBytes.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Bytes divided by the entry size, rounded half to even. For 32-byte records, 16 bytes (0.5) gives
// 0, 48 (1.5) gives 2, 80 (2.5) gives 2 and 112 (3.5) gives 4. Anything over a half rounds up, so
// 17 bytes gives 1.
TEST(EntryCount, RoundsHalvesToEven) {
    struct Case {
        std::uintmax_t bytes;
        std::size_t entrySize;
        std::int32_t count;
    };
    const Case cases[] = {
        {0, 32, 0},  {16, 32, 0},  {17, 32, 1}, {32, 32, 1}, {48, 32, 2},  {80, 32, 2},
        {81, 32, 3}, {112, 32, 4}, {20, 8, 2},  {28, 8, 4},  {12, 8, 2},   {4, 8, 0},
        {5, 8, 1},   {8, 8, 1},    {36, 8, 4},  {44, 8, 6},  {52428800, 32, 1638400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes << " bytes / " << c.entrySize);
        EXPECT_EQ(EntryCount(c.bytes, c.entrySize), c.count);
    }
}

class LotteryFilesTest : public testing::Test {
protected:
    TempFolder temp;
    DataFolder folder{temp.Path()};
    // Fills tables before a load, so any slot the load did not write still compares equal to it.
    static constexpr TousenRecord kSentinel{99, 1.0, 42, 1, 2, 3, 4, 5};
};

TEST_F(LotteryFilesTest, MissingOrEmptyFilesCountZeroAndLeaveTablesUntouched) {
    for (const bool empty : {false, true}) {
        SCOPED_TRACE(empty ? "0-byte files" : "missing files");
        if (empty) {
            temp.Write("Tousen.Dat", {});
            temp.Write("Tyusen.Dat", {});
        }
        EXPECT_EQ(CountTousen(folder, 3), 0);
        EXPECT_EQ(CountTyusen(folder), 0);
        // The table keeps its caller-given size and contents when the file holds nothing.
        std::vector<TousenRecord> table(3, kSentinel);
        LoadTousen(folder, 3, table);
        EXPECT_EQ(table, std::vector<TousenRecord>(3, kSentinel));
        std::vector<double> dates(2, 7.0);
        LoadTyusen(folder, dates);
        EXPECT_EQ(dates, std::vector<double>(2, 7.0));
    }
}

TEST_F(LotteryFilesTest, GameKindPicksTheFile) {
    struct Case {
        GameKind kind;
        const char* file;
    };
    // Game kind 3 picks Tousen.Dat. Every other value, including 5, 0 and negatives, picks
    // Tousen4.Dat.
    const Case cases[] = {{3, "Tousen.Dat"}, {4, "Tousen4.Dat"}, {5, "Tousen4.Dat"}, {0, "Tousen4.Dat"},
                          {-3, "Tousen4.Dat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both files are removed first, so each append starts from an empty file and the chosen
        // file holds exactly one record.
        std::filesystem::remove_all(temp.Path() / "Tousen.Dat");
        std::filesystem::remove_all(temp.Path() / "Tousen4.Dat");
        ASSERT_FALSE(AppendTousen(folder, c.kind, {1, 36526.0, 5, 0, 0, 0, 0, 0}));
        EXPECT_EQ(temp.Read(c.file), RawRecord(1, 36526.0, 5, {0, 0, 0, 0, 0}));
        EXPECT_EQ(CountTousen(folder, c.kind), 1);
    }
}

TEST_F(LotteryFilesTest, PartialLastRecordsAndEntriesReadZerosInTheirMissingBytes) {
    const auto first = RawRecord(1, 36526.0, 123, {100, 200, 300, 400, 500});
    const auto second = RawRecord(2, 36527.0, 456, {600, 700, 800, 900, 1000});
    // 48 bytes: one record and half of the next, counted as 2.
    temp.Write("Tousen.Dat", Concat({first, {second.begin(), second.begin() + 16}}));
    ASSERT_EQ(CountTousen(folder, 3), 2);
    std::vector<TousenRecord> table(3, kSentinel);
    LoadTousen(folder, 3, table);
    EXPECT_EQ(table[0], (TousenRecord{1, 36526.0, 123, 100, 200, 300, 400, 500}));
    // Only the first 16 bytes of the second record exist. Its fields held there load, and the
    // fields past them read 0.
    EXPECT_EQ(table[1], (TousenRecord{2, 36527.0, 456, 600, 0, 0, 0, 0}));
    // The count is 2, so the third slot is never written.
    EXPECT_EQ(table[2], kSentinel);

    // 28 calendar bytes count 4 entries; the last has only its low 4 bytes.
    const auto dates = RawDates({1.0, 2.0, 3.0, 4.0});
    temp.Write("Tyusen.Dat", {dates.begin(), dates.begin() + 28});
    ASSERT_EQ(CountTyusen(folder), 4);
    std::vector<double> loaded(5, -1.0);
    LoadTyusen(folder, loaded);
    // The fourth date has only 4 of its 8 bytes and reads 0.0. The fifth slot lies past the count
    // and keeps -1.
    EXPECT_EQ(loaded, (std::vector<double>{1.0, 2.0, 3.0, 0.0, -1.0}));
}

TEST_F(LotteryFilesTest, AppendAfterAStrayHalfRecordWritesOverIt) {
    const auto a = RawRecord(1, 1.0, 1, {1, 1, 1, 1, 1});
    const auto b = RawRecord(2, 2.0, 2, {2, 2, 2, 2, 2});
    // 80 bytes is 2.5 records, which rounds to 2. The append therefore goes at byte 64, over the
    // stray bytes, and the file ends at 96.
    temp.Write("Tousen.Dat", Concat({a, b, std::vector<std::uint8_t>(16, 0xAB)}));  // 80 bytes
    ASSERT_EQ(CountTousen(folder, 3), 2);
    ASSERT_FALSE(AppendTousen(folder, 3, {3, 3.0, 3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(temp.Read("Tousen.Dat"), Concat({a, b, RawRecord(3, 3.0, 3, {3, 3, 3, 3, 3})}));
}

TEST_F(LotteryFilesTest, SlotWritesReachDrawsPastTheOld16BitLimit) {
    std::vector<TousenRecord> records;
    for (int k = 1; k <= 6000; ++k) {
        records.push_back({static_cast<std::int16_t>(k), 30000.0 + k, static_cast<std::int16_t>(k % 1000),
                           k, 0, 0, 0, 0});
    }
    ASSERT_FALSE(ReplaceDataFile(folder, "Tousen4.Dat", PackTousenFile(records)));
    // WriteTousenAt puts each record at the slot its own draw number selects, with no position
    // passed separately.
    for (const int draw : {1024, 1025, 4096, 6000}) {
        SCOPED_TRACE(draw);
        const TousenRecord changed{static_cast<std::int16_t>(draw), 1.5, 9876, 7, 8, 9, 10, 0};
        ASSERT_FALSE(WriteTousenAt(folder, 4, changed));
        records[static_cast<std::size_t>(draw) - 1] = changed;
    }
    // Clearing draw 5000 stores a not-registered record that keeps the date held in `records`.
    ASSERT_FALSE(ClearTousenAt(folder, 4, 5000, records));
    records[4999] = NotRegisteredRecord(5000, records[4999].TDate);

    // The whole file is compared, so a write that moved or damaged any other slot would fail here.
    EXPECT_EQ(temp.Read("Tousen4.Dat"), PackTousenFile(records));
    std::vector<TousenRecord> table(6000);
    LoadTousen(folder, 4, table);
    EXPECT_EQ(table, records);
}

TEST_F(LotteryFilesTest, SlotWriteBeyondTheEndFillsTheGapWithNotRegisteredDraws) {
    temp.Write("Tousen.Dat", Concat({RawRecord(1, 1.0, 1, {1, 1, 1, 1, 1}),
                                     RawRecord(2, 2.0, 2, {2, 2, 2, 2, 2})}));
    // The file holds draws 1 and 2. Writing draw 5 fills draws 3 and 4 with not-registered records
    // dated 0.0, which makes five records, or 160 bytes.
    ASSERT_FALSE(WriteTousenAt(folder, 3, {5, 5.0, 555, 5, 5, 5, 5, 5}));
    std::vector<TousenRecord> table(5);
    LoadTousen(folder, 3, table);
    EXPECT_EQ(table[2], NotRegisteredRecord(3, 0.0));
    EXPECT_EQ(table[3], NotRegisteredRecord(4, 0.0));
    EXPECT_EQ(table[4], (TousenRecord{5, 5.0, 555, 5, 5, 5, 5, 5}));
    EXPECT_EQ(temp.Read("Tousen.Dat").size(), 160u);
}

TEST_F(LotteryFilesTest, ClearKeepsTheDateHeldInTheTable) {
    const std::vector<TousenRecord> table = {{1, 36526.0, 321, 9, 9, 9, 9, 9},
                                             {2, 36527.0, 654, 8, 8, 8, 8, 8}};
    ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(table)));
    // The cleared record keeps the table's date 36527, with Number -1 and the remaining fields 0.
    ASSERT_FALSE(ClearTousenAt(folder, 3, 2, table));
    EXPECT_EQ(temp.Read("Tousen.Dat"),
              Concat({RawRecord(1, 36526.0, 321, {9, 9, 9, 9, 9}), RawRecord(2, 36527.0, -1, {0, 0, 0, 0, 0})}));
}

TEST_F(LotteryFilesTest, RefusedWritesChangeNothingAndSayWhy) {
    const std::vector<std::uint8_t> original = RawRecord(1, 1.0, 1, {1, 1, 1, 1, 1});
    temp.Write("Tousen.Dat", original);
    // Draw numbers 0 and -4, and clears of draw 0 and 40000, are refused and leave the file as it
    // was.
    EXPECT_TRUE(WriteTousenAt(folder, 3, {0, 1.0, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(WriteTousenAt(folder, 3, {-4, 1.0, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(ClearTousenAt(folder, 3, 0, {}));
    EXPECT_TRUE(ClearTousenAt(folder, 3, 40000, {}));
    EXPECT_EQ(temp.Read("Tousen.Dat"), original);

    // A folder that is not there, and a "file" that is a folder.
    const DataFolder missing(temp.Path() / "nowhere");
    // Appending into a folder that does not exist is refused rather than creating it.
    EXPECT_TRUE(AppendTousen(missing, 3, {1, 1.0, 1, 0, 0, 0, 0, 0}));
    std::filesystem::create_directory(temp.Path() / "Tousen4.Dat");
    // A directory named Tousen4.Dat blocks the write, and it counts as no records.
    EXPECT_TRUE(WriteTousenAt(folder, 4, {1, 1.0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CountTousen(folder, 4), 0);
}

TEST_F(LotteryFilesTest, NamesMatchWithoutRegardToCase) {
    temp.Write("tousen.dat", RawRecord(1, 36526.0, 7, {0, 0, 0, 0, 0}));
    temp.Write("TYUSEN.DAT", RawDates({36526.0}));
    EXPECT_EQ(CountTousen(folder, 3), 1);
    EXPECT_EQ(CountTyusen(folder), 1);
    // The writes go to the lowercase and uppercase files already present. After them one file
    // holds 64 bytes, two records, and the other 16 bytes, two dates.
    ASSERT_FALSE(AppendTousen(folder, 3, {2, 36527.0, 8, 0, 0, 0, 0, 0}));
    ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", RawDates({36526.0, 36527.0})));
    // Written under the names already on disk; no second spelling appears.
    EXPECT_EQ(temp.Read("tousen.dat").size(), 64u);
    EXPECT_EQ(temp.Read("TYUSEN.DAT").size(), 16u);
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Tousen.Dat"));
    EXPECT_FALSE(std::filesystem::exists(temp.Path() / "Tyusen.Dat"));
}

TEST_F(LotteryFilesTest, FiftyMegabytesOfRandomBytesLoadBoundedAndWithoutHarm) {
    std::vector<std::uint8_t> noise(50u << 20);
    std::mt19937_64 rng(7);
    for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
    temp.Write("Tousen.Dat", noise);
    temp.Write("Tyusen.Dat", noise);
    // The raw count is the size divided by 32, far above the draw limit. The loads below cap it.
    EXPECT_EQ(CountTousen(folder, 3), (50 << 20) / 32);

    LotteryTables tables;
    tables.LoadCalendar(folder);
    tables.LoadResults(folder, 3, TableSizing::FullSize);
    // Both loads stop at kMaxDrawNumber entries. The full-size table gets one spare slot beyond
    // that.
    EXPECT_EQ(tables.TyusenCount, kMaxDrawNumber);
    EXPECT_EQ(tables.TousenCount, kMaxDrawNumber);
    EXPECT_EQ(tables.TousenTable.size(), static_cast<std::size_t>(kMaxDrawNumber) + 1);
    // Records load as their raw bytes unpacked, here the sixth record at byte offset 160, whatever
    // those bytes hold.
    EXPECT_EQ(tables.TousenTable[5],
              UnpackTousenRecord(std::span<const std::uint8_t>(noise.data() + 5 * 32, 32)));
    // Whatever the bytes hold, finding the next draw stays within the calendar.
    const int next = FindNextDraw(tables.TyusenDates, tables.TyusenCount, 45000.0);
    EXPECT_GE(next, 0);
    EXPECT_LE(next, tables.TyusenCount);
}

}  // namespace
