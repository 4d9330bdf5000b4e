/*
 * Tests the draw calendar, which is a list of OLE day numbers, one per draw. It extends the list
 * past its last date by a weekday rule with a year-end break and an exceptions file, and it parses
 * that file and reports its bad lines. It appends to tyusen.dat without touching the bytes already
 * there. It also plans an import whose lines date draws past the calendar's end. The helpers
 * convert between "YYYY-MM-DD" text and day numbers through ParseDate and FormatOleDate, so the
 * cases can be written as dates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "DrawCalendar.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

// Dereferences ParseDate's result unchecked, so every literal passed here must be a valid date.
double Day(const std::string& text) { return *ParseDate(text); }

std::vector<double> Days(const std::vector<std::string>& texts) {
    std::vector<double> days;
    for (const auto& t : texts) days.push_back(Day(t));
    return days;
}

std::vector<std::string> Texts(const std::vector<double>& days) {
    std::vector<std::string> texts;
    // The '-' separator turns each day back into YYYY-MM-DD, so a mismatch prints as readable
    // dates.
    for (const double d : days) texts.push_back(FormatOleDate(d, '-'));
    return texts;
}

TEST(DrawCalendar, DatesAfterTheLastOneFollowTheRule) {
    struct Case {
        const char* name;
        std::vector<std::string> calendar;
        std::string until;
        std::string exceptions;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"year end: Dec 31 to Jan 3 without draws", {"2025-12-26", "2025-12-29"}, "2026-01-07", "",
         {"2025-12-30", "2026-01-05", "2026-01-06", "2026-01-07"}},
        {"Jan 3 on a Monday has no draw either", {"2027-12-30"}, "2028-01-05", "",
         {"2028-01-04", "2028-01-05"}},
        {"weekends skipped", {"2026-03-05"}, "2026-03-10", "", {"2026-03-06", "2026-03-09", "2026-03-10"}},
        {"ending on a Friday, until the weekend", {"2026-03-06"}, "2026-03-08", "", {}},
        {"until not after the end", {"2026-03-06"}, "2026-03-06", "", {}},
        {"exceptions both ways", {"2026-03-05"}, "2026-03-10", "-2026-03-09\n+2026-03-07\n",
         {"2026-03-06", "2026-03-07", "2026-03-10"}},
        {"an extra draw in the year-end break", {"2025-12-29"}, "2026-01-05", "+2026-01-02",
         {"2025-12-30", "2026-01-02", "2026-01-05"}},
        {"leap year: Feb 29 is a draw day", {"2024-02-27"}, "2024-03-01", "",
         {"2024-02-28", "2024-02-29", "2024-03-01"}},
        {"2100 is not a leap year", {"2100-02-26"}, "2100-03-02", "", {"2100-03-01", "2100-03-02"}},
        {"an empty calendar is not extended", {}, "2026-03-10", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto added = CalendarDatesAfter(Days(c.calendar), Day(c.until), ParseCalendarExceptions(c.exceptions));
        EXPECT_EQ(Texts(added), c.added);
    }
}

TEST(DrawCalendar, NeverPastTheLastDrawNumberNorAfterAnEntryThatIsNoDate) {
    // The calendar has room for two more entries below kMaxDrawNumber. Only 03-06 and 03-09 are
    // added, although the rule would run on to the end of the year.
    std::vector<double> calendar(kMaxDrawNumber - 2, Day("2026-03-05"));
    EXPECT_EQ(Texts(CalendarDatesAfter(calendar, Day("2026-12-31"), {})),
              (std::vector<std::string>{"2026-03-06", "2026-03-09"}));
    // At kMaxDrawNumber entries the calendar is full and nothing is added.
    calendar.resize(kMaxDrawNumber);
    EXPECT_TRUE(CalendarDatesAfter(calendar, Day("2026-12-31"), {}).empty());
    // The last entry is NaN, so there is no last date to continue the rule from, and the result is
    // empty.
    const std::vector<double> broken = {Day("2026-03-05"), std::numeric_limits<double>::quiet_NaN()};
    EXPECT_TRUE(CalendarDatesAfter(broken, Day("2026-12-31"), {}).empty());
}

TEST(DrawCalendar, ExceptionsFileLinesAndTheirProblems) {
    const std::string text =
        "\xEF\xBB\xBF# comment\r\n"
        "-2026-05-04   # holiday\r\n"
        "\n"
        "+ 2026-05-09\r"
        "2026-05-11\n"
        "-2026-02-30\n"
        "+2026/05/12\n"
        "+2026-05-04\n"
        "-2026-05-13";
    const CalendarExceptions e = ParseCalendarExceptions(text);
    EXPECT_EQ(e.noDraw, (std::set<std::int32_t>{static_cast<std::int32_t>(Day("2026-05-04")),
                                                 static_cast<std::int32_t>(Day("2026-05-13"))}));
    EXPECT_EQ(e.extraDraw, (std::set<std::int32_t>{static_cast<std::int32_t>(Day("2026-05-09"))}));
    std::vector<int> lines;
    for (const auto& p : e.problems) lines.push_back(p.line);
    EXPECT_EQ(lines, (std::vector<int>{5, 6, 7, 8}));
    // Asserted before problems[3] is indexed, so a shorter list stops the test instead of reading
    // out of range.
    ASSERT_EQ(e.problems.size(), 4u);
    EXPECT_EQ(e.problems[0].reason, "'2026-05-11' does not start with - (no draw) or + (extra draw)");
    EXPECT_EQ(e.problems[1].reason, "'2026-02-30' is not a date as YYYY-MM-DD");
    EXPECT_EQ(e.problems[3].reason, "2026-05-04 is listed both with and without a draw");
    // The file the program writes explains itself and lists no exception.
    const CalendarExceptions empty = ParseCalendarExceptions(CalendarExceptionsTemplate());
    EXPECT_TRUE(empty.noDraw.empty() && empty.extraDraw.empty() && empty.problems.empty());
}

// Each test gets a fresh temporary folder with a DataFolder over it, so files from one test never
// reach another.
class DrawCalendarFile : public testing::Test {
protected:
    TempFolder temp;
    DataFolder folder{temp.Path()};
};

TEST_F(DrawCalendarFile, AppendsAfterTheEntriesAsTheyWere) {
    // An entry that is no date stays byte for byte; the rule goes on from the last one.
    std::vector<std::uint8_t> old = PackTyusenFile(Days({"2026-03-04", "2026-03-05"}));
    for (int i = 0; i < 8; ++i) old[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(0xF0 + i);
    temp.Write("tyusen.dat", old);
    // The exceptions file removes 03-09. The rule from 03-05 to 03-10 gives 06, 09 and 10, so two
    // entries are added and the count goes from 2 to 4.
    temp.Write(std::string(kCalendarExceptionsFileName), {'-', '2', '0', '2', '6', '-', '0', '3', '-', '0', '9'});
    const CalendarExtension e = ExtendCalendarFile(folder, Day("2026-03-10"), ReadCalendarExceptions(folder));
    EXPECT_FALSE(e.error);
    EXPECT_EQ(e.added, 2);
    EXPECT_EQ(e.count, 4);
    EXPECT_EQ(FormatOleDate(e.lastDate, '-'), "2026-03-10");
    // The expected file is the old bytes unchanged with the two new packed entries after them, so
    // the extension only appends.
    std::vector<std::uint8_t> expected = old;
    const auto tail = PackTyusenFile(Days({"2026-03-06", "2026-03-10"}));
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(temp.Read("tyusen.dat"), expected);  // the downloader's spelling stays
}

TEST_F(DrawCalendarFile, LeavesAloneWhatItCannotExtend) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool error;
    };
    const auto whole = PackTyusenFile(Days({"2026-03-05"}));
    // A calendar already past `until` adds nothing and is no error. A 5-byte file holds a partial
    // entry and is an error. An empty file has no last date to extend from and is no error. In
    // every case the file stays byte for byte.
    const Case cases[] = {
        {"already reaching the date", PackTyusenFile(Days({"2026-03-05", "2026-04-01"})), false},
        {"a partial entry at the end", std::vector<std::uint8_t>(whole.begin(), whole.begin() + 5), true},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file, written under this spelling, so no earlier case's
        // bytes remain.
        temp.Write("Tyusen.Dat", c.bytes);
        const CalendarExtension e = ExtendCalendarFile(folder, Day("2026-03-31"), {});
        EXPECT_EQ(static_cast<bool>(e.error), c.error);
        EXPECT_EQ(e.added, 0);
        EXPECT_EQ(temp.Read("Tyusen.Dat"), c.bytes);
    }
}

TEST(DrawCalendarImport, TheRuleDatesDrawsPastTheEndOnlyWhenTheLinesNeedIt) {
    // The calendar ends on Thursday 2026-03-05 with draw 3.
    LotteryTables current;
    // Four slots, of which three count as draws. The fourth is zeroed next line as the spare slot
    // a loaded calendar keeps after its entries.
    current.TyusenDates = Days({"2026-03-03", "2026-03-04", "2026-03-05", "2000-01-01"});
    current.TyusenDates.back() = 0;
    current.TyusenCount = 3;
    current.TousenTable.assign(1, TousenRecord{});
    const double today = Day("2026-03-20");
    struct Case {
        const char* name;
        std::string csv;
        int calendarSize;
        int rejected;
        int calendarAdded;
        std::string lastDate;
    };
    const Case cases[] = {
        {"a line that brings its own date next to the end", "4,2026-03-07,123,1,1,1,1,1\n", 4, 0, 1,
         "2026-03-07"},
        {"a draw three past the end: the rule dates the draws before it", "6,2026-03-10,123,1,1,1,1,1\n", 6, 0,
         3, "2026-03-10"},
        {"a date the rule does not give is kept, the draws before it undated", "6,2026-03-11,123,1,1,1,1,1\n", 6,
         0, 1, "2026-03-11"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // PlanImportOnCalendar runs the lambda on tables it prepares. The lambda plans the
        // Numbers3 CSV import against them with the same `today`.
        const ImportPlan plan = PlanImportOnCalendar(current, today, {}, [&](const LotteryTables& tables) {
            return PlanImport(kNumbers3, std::string_view(c.csv), tables, false, today);
        });
        EXPECT_EQ(plan.rejected, c.rejected);
        EXPECT_EQ(plan.calendarAdded, c.calendarAdded);
        // Without a usable line the plan's calendar is not used, so the original calendar and its
        // count are checked instead.
        const std::vector<double>& calendar = plan.HasUsableLine() ? plan.calendar : current.TyusenDates;
        const int size = plan.HasUsableLine() ? static_cast<int>(calendar.size()) : current.TyusenCount;
        EXPECT_EQ(size, c.calendarSize);
        EXPECT_EQ(FormatOleDate(calendar[static_cast<std::size_t>(size - 1)], '-'), c.lastDate);
        // Dated by the rule, or left undated when the line's date is not the rule's.
        const int undated = static_cast<int>(std::count(calendar.begin(), calendar.begin() + size, kNoDrawDate));
        // Every new slot that the rule did not date counts as undated. In the third case that is 6
        // - 3 - 1 = 2, for draws 4 and 5.
        EXPECT_EQ(undated, c.calendarSize - 3 - c.calendarAdded);
    }
}

}  // namespace
