/*
 * Tests the generated sample history: a weekday calendar of draws, with results only for draws
 * before the given today. It also checks that prize amounts keep a fixed order and that numbers
 * spread over the range and are decided by the seed. The files must write and reload unchanged,
 * and a marker file lets ReplaceSampleData move the sample aside into a backup folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "LotteryTables.h"
#include "OleDate.h"
#include "SampleHistory.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

TEST(SampleHistory, WeekdayCalendarAndResultsBeforeToday) {
    // The calendar must reach up to a year past today, so later draws have dates but no results.
    const double today = *ParseDate("2026-12-12");
    const SampleHistory history = MakeSampleHistory(SampleOptionsForToday(today, 1));

    ASSERT_FALSE(history.calendar.empty());
    EXPECT_EQ(FormatOleDate(history.calendar.front()), "1994/10/07");
    EXPECT_LE(history.calendar.back(), *ParseDate("2027-12-12"));
    EXPECT_GT(history.calendar.back(), *ParseDate("2027-12-01"));
    for (std::size_t i = 0; i < history.calendar.size(); ++i) {
        const double d = history.calendar[i];
        const CivilDate c = *CivilFromOleDate(d);
        const int w = Weekday(*OleDay(d));
        ASSERT_TRUE(w >= 1 && w <= 5) << FormatOleDate(d);
        // Draw days fall on Monday to Friday, weekday 1 to 5, skip 31 December and 1 to 3 January,
        // and strictly increase.
        ASSERT_FALSE((c.month == 12 && c.day == 31) || (c.month == 1 && c.day <= 3)) << FormatOleDate(d);
        if (i > 0) {
            ASSERT_GT(d, history.calendar[i - 1]);
        }
    }

    // FindNextDraw gives the next draw relative to today, counted from 1, so one less is the
    // number of draws that must have results.
    const std::size_t past = static_cast<std::size_t>(FindNextDraw(history.calendar,
        static_cast<std::int32_t>(history.calendar.size()), today)) - 1;
    for (const auto* game : {&history.numbers3, &history.numbers4}) {
        const bool three = game == &history.numbers3;
        ASSERT_EQ(game->size(), past);
        std::set<int> numbers;
        for (std::size_t i = 0; i < game->size(); ++i) {
            const TousenRecord& r = (*game)[i];
            ASSERT_EQ(r.Kaisu, static_cast<int>(i) + 1);
            ASSERT_EQ(r.TDate, history.calendar[i]);
            ASSERT_GE(r.Number, 0);
            ASSERT_LT(r.Number, three ? 1000 : 10000);
            // Prizes keep the order straight > set straight ≥ box ≥ set box, and only Numbers3
            // records carry a mini prize.
            ASSERT_GT(r.Straight, r.SetStraight);
            ASSERT_GE(r.SetStraight, r.Box);
            ASSERT_GE(r.Box, r.SetBox);
            ASSERT_EQ(r.Mini > 0, three);
            numbers.insert(r.Number);
        }
        EXPECT_GT(numbers.size(), three ? 990u : 5000u);  // spread over the whole range
    }
    // Repeated digits throughout have no box prize.
    for (const TousenRecord& r : history.numbers3) {
        // A multiple of 111 below 1000 has three equal digits, such as 777, which has only one
        // ordering and so no box prize.
        if (r.Number % 111 == 0) {
            EXPECT_EQ(r.Box, 0) << r.Number;
        }
    }
}

TEST(SampleHistory, SeedDecidesTheNumbersAndFilesRoundTrip) {
    const double today = *ParseDate("2010-06-15");
    const SampleHistory a = MakeSampleHistory(SampleOptionsForToday(today, 5));
    const SampleHistory b = MakeSampleHistory(SampleOptionsForToday(today, 5));
    const SampleHistory c = MakeSampleHistory(SampleOptionsForToday(today, 6));
    EXPECT_EQ(a.numbers3, b.numbers3);
    EXPECT_NE(a.numbers3, c.numbers3);
    // The seed changes the numbers only; seeds 5 and 6 share a calendar.
    EXPECT_EQ(a.calendar, c.calendar);

    TempFolder temp;
    const DataFolder folder(temp.Path() / "new" / "folder");
    ASSERT_FALSE(WriteSampleHistory(folder, a));
    LotteryTables tables;
    tables.LoadCalendar(folder);
    // Loaded tables hold one more entry than the history, so the last one is dropped before
    // comparing.
    EXPECT_EQ(std::vector<double>(tables.TyusenDates.begin(), tables.TyusenDates.end() - 1), a.calendar);
    tables.LoadResults(folder, 4, TableSizing::FileSize);
    EXPECT_EQ(std::vector<TousenRecord>(tables.TousenTable.begin(), tables.TousenTable.end() - 1),
              a.numbers4);
}

// Sample data carries its marker; replacing it moves the data and the marker
// aside into Sample_Backup (an earlier one replaced) and leaves other files.
TEST(SampleHistory, MarkedWhenWrittenAndMovedAsideWhenReplaced) {
    const SampleHistory history = MakeSampleHistory(SampleOptionsForDraws(20, 3));
    struct Case {
        const char* name;
        bool earlierBackup;   // a Sample_Backup with a stale file is there already
        bool lowerCaseNames;  // the data files as a download names them
    } const cases[] = {{"fresh", false, false}, {"earlier backup", true, false}, {"lower-case names", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const DataFolder folder(temp.Path());
        ASSERT_FALSE(WriteSampleHistory(folder, history));
        ASSERT_TRUE(IsSampleFolder(folder));
        const auto marker = temp.Read("SAMPLE-DATA.txt");
        EXPECT_EQ(std::string(marker.begin(), marker.end()), SampleMarkerText());
        // Renaming after the write checks that a lower-case data file is still treated as sample
        // data and moved aside.
        if (c.lowerCaseNames) {
            std::filesystem::rename(temp.Path() / "Tousen4.Dat", temp.Path() / "tousen4.dat");
        }
        if (c.earlierBackup) {
            std::filesystem::create_directory(temp.Path() / "Sample_Backup");
            temp.Write("Sample_Backup/stale.txt", {'x'});
        }
        // A file outside the sample set is added to check that replacing leaves it in place.
        temp.Write("NewsSerial.Dat", {1, 0, 0, 0});
        const auto results = temp.Read("Tousen.Dat");

        // The folder must lose its marker and all four sample files, and the backup must receive
        // them with their bytes intact.
        ASSERT_FALSE(ReplaceSampleData(folder));
        EXPECT_FALSE(IsSampleFolder(folder));
        for (const char* gone : {"Tyusen.Dat", "Tousen.Dat", "Tousen4.Dat", "SAMPLE-DATA.txt"}) {
            EXPECT_FALSE(folder.Contains(gone)) << gone;
        }
        const DataFolder backup(temp.Path() / "Sample_Backup");
        for (const char* kept : {"Tyusen.Dat", "Tousen.Dat", "Tousen4.Dat", "SAMPLE-DATA.txt"}) {
            EXPECT_TRUE(backup.Contains(kept)) << kept;
        }
        // An earlier backup is replaced as a whole, so its stale file must be gone.
        EXPECT_FALSE(backup.Contains("stale.txt"));
        EXPECT_EQ(temp.Read("Sample_Backup/Tousen.Dat"), results);
        EXPECT_TRUE(folder.Contains("NewsSerial.Dat"));

        // Nothing is marked any more: a second call changes nothing.
        ASSERT_FALSE(ReplaceSampleData(folder));
        // The backup from the first call survives the second.
        EXPECT_TRUE(backup.Contains("Tousen.Dat"));
    }
}

}  // namespace
