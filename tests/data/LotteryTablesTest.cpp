/*
 * Tests how LotteryTables loads results and the calendar: the two table sizings, the spare slot
 * after the entries, and switching games. It also tests FindNextDraw and FindTargetDraw. A file
 * that cannot be read, because a directory, a FIFO or a file without read permission stands in its
 * place, gives a described DataFileError and an empty history. A missing file is an empty history
 * without error. POSIX calls create the FIFO, drop the permissions and unblock a load stuck
 * opening the FIFO.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

#include <cmath>
#include <limits>

#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "RawBytes.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Draws 1 to count, dated 40001 onward, all with the same Number and fixed prize fields.
std::vector<TousenRecord> Records(int count, std::int16_t number) {
    std::vector<TousenRecord> records;
    for (int k = 1; k <= count; ++k) {
        records.push_back({static_cast<std::int16_t>(k), 40000.0 + k, number, 100, 10, 50, 5, 1});
    }
    return records;
}

class LotteryTablesTest : public testing::Test {
protected:
    TempFolder temp;
    DataFolder folder{temp.Path()};
    LotteryTables tables;
};

TEST_F(LotteryTablesTest, TableSizes) {
    struct Case {
        int records;
        TableSizing sizing;
        std::size_t slots;
        std::int16_t afterLast;  // Number in the slot after the last record
    };
    // FullSize gives 2001 slots, or one more than the records when there are more, and its spare
    // slots read Number -1. FileSize gives exactly one slot more than the records, and that slot
    // is all zero.
    const Case cases[] = {
        {0, TableSizing::FullSize, 2001, -1},    {3, TableSizing::FullSize, 2001, -1},
        {2000, TableSizing::FullSize, 2001, -1}, {2500, TableSizing::FullSize, 2501, -1},
        {0, TableSizing::FileSize, 1, 0},        {3, TableSizing::FileSize, 4, 0},
        {6000, TableSizing::FileSize, 6001, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << " records, "
                                        << (c.sizing == TableSizing::FullSize ? "full" : "file"));
        const auto records = Records(c.records, 123);
        ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(records)));
        tables.LoadResults(folder, 3, c.sizing);
        EXPECT_EQ(tables.TousenCount, c.records);
        ASSERT_EQ(tables.TousenTable.size(), c.slots);
        EXPECT_TRUE(std::equal(records.begin(), records.end(), tables.TousenTable.begin()));
        // Slots 0 to records - 1 hold the records, so this index is the first slot after them.
        const TousenRecord& after = tables.TousenTable[static_cast<std::size_t>(c.records)];
        EXPECT_EQ(after.Number, c.afterLast);
        EXPECT_EQ(after.Kaisu, 0);
        EXPECT_EQ(after.Straight, 0);
    }
}

TEST_F(LotteryTablesTest, AGameWithoutAFileShowsNothingOfTheOtherGame) {
    ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(Records(5, 321))));
    tables.LoadResults(folder, 3, TableSizing::FileSize);
    ASSERT_EQ(tables.TousenCount, 5);
    // With no Tousen4.Dat the count drops to 0 and the table shrinks to one zero slot. The five
    // Numbers3 records do not remain.
    tables.LoadResults(folder, 4, TableSizing::FileSize);  // Tousen4.Dat is missing
    EXPECT_EQ(tables.TousenCount, 0);
    EXPECT_EQ(tables.TousenTable, std::vector<TousenRecord>(1));
    tables.LoadResults(folder, 4, TableSizing::FullSize);
    EXPECT_EQ(tables.TousenTable.size(), 2001u);
    // In a full-size table, even without a file, Record(1) gives a slot holding kNotRegistered.
    EXPECT_EQ(tables.Record(1)->Number, kNotRegistered);
}

TEST_F(LotteryTablesTest, CalendarHasOneEmptySlotAfterItsEntries) {
    temp.Write("Tyusen.Dat", RawDates({40001.0, 40002.0, 40005.0}));
    // Three dates load, and a 0.0 spare slot follows them.
    tables.LoadCalendar(folder);
    EXPECT_EQ(tables.TyusenCount, 3);
    EXPECT_EQ(tables.TyusenDates, (std::vector<double>{40001.0, 40002.0, 40005.0, 0.0}));
    // DrawDate takes a draw number counted from 1. Draw 0 and any draw past the count give NaN,
    // not the spare 0.0.
    EXPECT_EQ(tables.DrawDate(3), 40005.0);
    EXPECT_TRUE(std::isnan(tables.DrawDate(4)));
    EXPECT_TRUE(std::isnan(tables.DrawDate(0)));
    // With no results loaded, Record(1) gives nullptr rather than a slot.
    EXPECT_EQ(tables.Record(1), nullptr);
}

TEST(FindNextDraw, FirstDrawDatedTodayOrLater) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double today = 46000.0;
    struct Case {
        const char* name;
        std::vector<double> dates;
        double today;
        int expected;
    };
    const Case cases[] = {
        {"empty calendar", {}, today, 0},
        {"last date yesterday", {45990.0, 45999.0}, today, 0},
        {"a draw today", {45990.0, 46000.0, 46001.0}, today, 2},
        {"today late in the day", {45990.0, 46000.0}, today + 0.99, 2},
        {"draw stored with a time of day", {45999.9, 46000.5}, today, 2},
        {"first draw in the future", {46003.0, 46004.0}, today, 1},
        {"not-dates passed over", {nan, inf, 3e6, -inf, 46002.0}, today, 5},
        {"only not-dates", {nan, inf, 1e300}, today, 0},
        {"dates before 1900 are dates, the day their whole part", {-700.0, -2.5}, -3.0, 2},
        {"today not a date", {46001.0}, nan, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindNextDraw(c.dates, static_cast<std::int32_t>(c.dates.size()), c.today), c.expected);
    }
    // The count bounds the scan, not the array.
    EXPECT_EQ(FindNextDraw(std::vector<double>{45000.0, 46001.0}, 1, today), 0);
    EXPECT_EQ(FindNextDraw(std::vector<double>{46001.0}, 5, today), 1);
}

TEST(FindTargetDraw, TodaysDrawGivesWayOnceItsResultIsRegistered) {
    const double today = 46000.0;
    struct Case {
        const char* name;
        std::vector<double> dates;
        std::vector<int> numbers;  // per draw, -1 = not registered
        double today;
        int expected;
    };
    const Case cases[] = {
        {"today's draw without a result", {45999.0, 46000.0, 46002.0}, {123, -1}, today, 2},
        {"today's draw with its result", {45999.0, 46000.0, 46002.0}, {123, 456}, today, 3},
        {"registered, later in the day", {45999.0, 46000.0, 46002.0}, {123, 456}, today + 0.8, 3},
        {"registered today's draw is the last one", {45999.0, 46000.0}, {123, 456}, today, 0},
        {"a future draw with a result stays the target", {45999.0, 46001.0}, {123, 456}, today, 2},
        {"today's draw beyond the results", {45999.0, 46000.0, 46002.0}, {123}, today, 2},
        {"no draw from today on", {45990.0, 45999.0}, {1, 2}, today, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LotteryTables tables;
        tables.TyusenDates = c.dates;
        // Adds the spare 0.0 slot that LoadCalendar leaves after the entries.
        tables.TyusenDates.push_back(0.0);
        tables.TyusenCount = static_cast<std::int32_t>(c.dates.size());
        for (std::size_t i = 0; i < c.numbers.size(); ++i) {
            TousenRecord record{};
            record.Kaisu = static_cast<std::int16_t>(i + 1);
            record.TDate = c.dates[i];
            record.Number = static_cast<std::int16_t>(c.numbers[i]);
            tables.TousenTable.push_back(record);
        }
        tables.TousenCount = static_cast<std::int32_t>(c.numbers.size());
        EXPECT_EQ(FindTargetDraw(tables, c.today), c.expected);
        // A file-size table has one spare slot of zeros after the last record:
        // it reads as the number 0 but is no result.
        tables.TousenTable.push_back(TousenRecord{});
        EXPECT_EQ(FindTargetDraw(tables, c.today), c.expected);
    }
}

// What stands in a data file's place, for the loaders' error cases.
enum class Blocker { Folder, Fifo, NoPermission };

struct BlockedFile {
    Blocker blocker;
    const char* reason;  // as the message says it
};

// Each reason is the text expected at the end of the error's Describe() message.
const BlockedFile kBlockedFiles[] = {
    {Blocker::Folder, "is a directory"},
    {Blocker::Fifo, "not a regular file"},
    {Blocker::NoPermission, "permission denied"},
};

// Puts the blocker in place of `name`; false when it cannot stand here (root
// reads every file whatever its mode).
bool PlaceBlocker(const TempFolder& temp, const std::string& name, Blocker blocker) {
    const auto path = temp.Path() / name;
    std::filesystem::remove(path);
    switch (blocker) {
        case Blocker::Folder:
            return std::filesystem::create_directory(path);
        case Blocker::Fifo:
            return ::mkfifo(path.c_str(), 0644) == 0;
        case Blocker::NoPermission:
            // A process with effective uid 0 can read a mode-0 file, so the permission case cannot
            // be set up and is reported as not placed.
            if (::geteuid() == 0) return false;
            // The file is written with real records first, so only the missing permission can make
            // the read fail.
            temp.Write(name, PackTousenFile(std::vector<TousenRecord>(3)));
            return ::chmod(path.c_str(), 0) == 0;
    }
    return false;
}

// Runs `load` and gives up after a generous wait; a load stuck opening a FIFO
// is let go by opening the FIFO's other end, so the test fails instead of hanging.
template <typename Load>
bool FinishesWithoutWaiting(const std::filesystem::path& fifo, Load load) {
    // The load runs on its own thread, so a blocking open of the FIFO cannot hang the test thread.
    auto done = std::async(std::launch::async, load);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
    // A non-blocking write-only open of a FIFO succeeds only while a reader waits. Opening and
    // closing it lets a reader blocked in open carry on, which would see end of file.
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    // Waits for the load to end before `load` and the references it captured go out of scope.
    done.wait();
    return false;
}

TEST(LotteryTablesLoad, AFileThatCannotBeReadIsAnErrorNotAnEmptyOrZeroHistory) {
    for (const auto& c : kBlockedFiles) {
        for (const std::string name : {"Tyusen.Dat", "Tousen.Dat"}) {
            SCOPED_TRACE(name + " " + c.reason);
            TempFolder temp;
            temp.Write("Tyusen.Dat", RawDates({40000.0, 40001.0}));
            temp.Write("Tousen.Dat", Concat({RawRecord(1, 40000.0, 123, {1, 2, 3, 4, 5}),
                                             RawRecord(2, 40001.0, 456, {1, 2, 3, 4, 5})}));
            // Cases whose blocker cannot be placed are skipped.
            if (!PlaceBlocker(temp, name, c.blocker)) continue;
            const DataFolder folder(temp.Path());

            LotteryTables tables;
            DataFileError error;
            const bool finished = FinishesWithoutWaiting(temp.Path() / name, [&] {
                // Both loaders return a DataFileError, so one variable serves the calendar case
                // and the results case.
                error = name == "Tyusen.Dat" ? tables.LoadCalendar(folder)
                                             : tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
            });
            ASSERT_TRUE(finished) << "the load waited on a special file";
            ASSERT_TRUE(error);
            EXPECT_EQ(error.file, temp.Path() / name);
            EXPECT_EQ(error.Describe(), "cannot read " + (temp.Path() / name).string() + ": " + c.reason);
            // A failed load leaves both counts at 0, so no partial history is shown.
            EXPECT_EQ(tables.TyusenCount, 0);
            EXPECT_EQ(tables.TousenCount, 0);
            // CheckDataFile reports the same error code that the load gave.
            EXPECT_EQ(CheckDataFile(folder, name).error, error.error);
        }
    }
}

TEST(LotteryTablesLoad, AMissingFileIsAnEmptyHistoryWithoutError) {
    TempFolder temp;
    const DataFolder folder(temp.Path());
    LotteryTables tables;
    EXPECT_FALSE(tables.LoadCalendar(folder));
    // A missing file is no error, and the full-size table still gets kFullSizeSlots slots with
    // Number kNotRegistered.
    EXPECT_FALSE(tables.LoadResults(folder, kNumbers4, TableSizing::FullSize));
    EXPECT_FALSE(CheckDataFile(folder, "Tousen4.Dat"));
    EXPECT_EQ(tables.TousenCount, 0);
    EXPECT_EQ(tables.TousenTable.size(), static_cast<std::size_t>(kFullSizeSlots));
    EXPECT_EQ(tables.TousenTable[0].Number, kNotRegistered);
}

TEST(LotteryTablesLoad, ReplacingADataFileLeavesASpecialFileInItsPlaceAlone) {
    for (const Blocker blocker : {Blocker::Folder, Blocker::Fifo}) {
        TempFolder temp;
        ASSERT_TRUE(PlaceBlocker(temp, "Tousen.Dat", blocker));
        const auto path = temp.Path() / "Tousen.Dat";
        const auto type = std::filesystem::status(path).type();
        // The replace is refused when a directory or a FIFO holds the name. The same type then
        // remains at the path, and the folder holds exactly one entry, so the replace left no
        // staging file behind.
        EXPECT_TRUE(ReplaceDataFile(DataFolder(temp.Path()), "Tousen.Dat",
                                    PackTousenFile(std::vector<TousenRecord>(2))));
        EXPECT_EQ(std::filesystem::status(path).type(), type);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

}  // namespace
