#include <gtest/gtest.h>

#include <set>

#include "LotteryTables.h"
#include "OleDate.h"
#include "SampleHistory.h"
#include "TempFolder.h"

using namespace digitrove;

namespace {

TEST(SampleHistory, WeekdayCalendarAndResultsBeforeToday) {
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
        ASSERT_FALSE((c.month == 12 && c.day == 31) || (c.month == 1 && c.day <= 3)) << FormatOleDate(d);
        if (i > 0) {
            ASSERT_GT(d, history.calendar[i - 1]);
        }
    }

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
    EXPECT_EQ(a.calendar, c.calendar);

    TempFolder temp;
    const DataFolder folder(temp.Path() / "new" / "folder");
    ASSERT_FALSE(WriteSampleHistory(folder, a));
    LotteryTables tables;
    tables.LoadCalendar(folder);
    EXPECT_EQ(std::vector<double>(tables.TyusenDates.begin(), tables.TyusenDates.end() - 1), a.calendar);
    tables.LoadResults(folder, 4, TableSizing::FileSize);
    EXPECT_EQ(std::vector<TousenRecord>(tables.TousenTable.begin(), tables.TousenTable.end() - 1),
              a.numbers4);
}

}  // namespace
