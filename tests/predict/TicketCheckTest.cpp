/*
 * Tests CheckTickets. Each ticket covers a run of draws, and every draw in the run becomes one
 * line. A draw with a result pays that draw's prize for the matching class, times the ticket's
 * count, and costs kTicketPlayPrice per play. A draw without a result gets no won value and costs
 * nothing. Lines are totalled overall and by the month of the draw's date.
 */
#include <gtest/gtest.h>

#include "History.h"
#include "OleDate.h"
#include "TicketCheck.h"

using namespace digitrove;

namespace {

// Prizes that tell the classes apart: straight 90000, box 15000, set-straight
// 52000, set-box 7500, mini 4000, on every registered draw.
LotteryTables WithPrizes(const std::vector<int>& numbers) {
    // Prize amounts are distinct per class, so the amount paid shows which class matched.
    LotteryTables tables = HistoryOf(numbers);
    for (int k = 1; k <= tables.TousenCount; ++k) {
        TousenRecord& r = tables.TousenTable[static_cast<std::size_t>(k) - 1];
        if (!r.IsRegistered()) continue;
        r.Straight = 90000;
        r.Box = 15000;
        r.SetStraight = 52000;
        r.SetBox = 7500;
        r.Mini = 4000;
    }
    return tables;
}

// Arguments come in a reading order that differs from Ticket's field order (id, game, first, last,
// number, type, count).
Ticket Make(int id, GameKind game, int number, TicketType type, int first, int last, int count = 1) {
    return Ticket{id, game, first, last, number, type, count};
}

// Each type against an exact match, another order, a miss and a draw without a result.
TEST(TicketCheck, EachTypeIsPaidItsPrizeOnItsMatches) {
    // NUMBERS3 draw 1: 123, draw 2: not registered; NUMBERS4 draw 1: 1234.
    const LotteryTables n3 = WithPrizes({123, -1});
    const LotteryTables n4 = WithPrizes({1234});
    using T = TicketType;
    const struct {
        Ticket ticket;
        std::optional<std::int64_t> won;  // for a count of 1
    } cases[] = {
        {Make(1, 3, 123, T::Straight, 1, 1), 90000},   {Make(1, 3, 321, T::Straight, 1, 1), 0},
        {Make(1, 3, 456, T::Straight, 1, 1), 0},       {Make(1, 3, 123, T::Straight, 2, 2), std::nullopt},
        {Make(1, 3, 123, T::Box, 1, 1), 15000},        {Make(1, 3, 312, T::Box, 1, 1), 15000},
        {Make(1, 3, 124, T::Box, 1, 1), 0},            {Make(1, 3, 312, T::Box, 2, 2), std::nullopt},
        {Make(1, 3, 123, T::Set, 1, 1), 52000},        {Make(1, 3, 231, T::Set, 1, 1), 7500},
        {Make(1, 3, 122, T::Set, 1, 1), 0},            {Make(1, 3, 231, T::Set, 3, 3), std::nullopt},
        {Make(1, 3, 923, T::Mini, 1, 1), 4000},        {Make(1, 3, 32, T::Mini, 1, 1), 0},
        {Make(1, 3, 132, T::Mini, 1, 1), 0},           {Make(1, 3, 23, T::Mini, 2, 2), std::nullopt},
        {Make(1, 4, 1234, T::Straight, 1, 1), 90000},  {Make(1, 4, 4321, T::Box, 1, 1), 15000},
        {Make(1, 4, 1234, T::Set, 1, 1), 52000},       {Make(1, 4, 2143, T::Set, 1, 1), 7500},
        {Make(1, 4, 1235, T::Box, 1, 1), 0},           {Make(1, 4, 1234, T::Set, 2, 2), std::nullopt},
    };
    for (const auto& c : cases) {
        // Counts 1 and 3 show that prize and cost both scale with the count.
        for (const int count : {1, 3}) {
            Ticket ticket = c.ticket;
            ticket.count = count;
            const TicketCheckReport report = CheckTickets({ticket}, n3, n4);
            ASSERT_EQ(report.lines.size(), 1u);
            const TicketDrawLine& line = report.lines.front();
            const std::string what = TicketNumberText(ticket.game, ticket.number) + ' ' +
                                     std::string(TicketTypeName(ticket.type)) + " draw " + std::to_string(line.draw);
            ASSERT_EQ(line.won.has_value(), c.won.has_value()) << what;
            if (!c.won) {
                EXPECT_EQ(line.spent, 0) << what;
                EXPECT_EQ(report.total.spent, 0) << what;
                continue;
            }
            EXPECT_EQ(*line.won, *c.won * count) << what;
            EXPECT_EQ(line.spent, kTicketPlayPrice * count) << what;
            EXPECT_EQ(report.total.Balance(), *c.won * count - kTicketPlayPrice * count) << what;
        }
    }
}

// A run of draws gives one line per draw; totals go by the month of each draw,
// undated draws in their own group last, pending draws in none.
TEST(TicketCheck, RunsGiveALinePerDrawAndMonthTotals) {
    // Draws 1 to 3 fall on January 31, February 1 and February 2, while draws 4 and 5 carry no
    // date.
    LotteryTables n3 = WithPrizes({123, 456, 123, 789, 123});
    const double jan31 = *OleDateFromCivil({2026, 1, 31});
    n3.TousenTable[0].TDate = jan31;
    n3.TousenTable[1].TDate = jan31 + 1;  // 2026/02/01
    n3.TousenTable[2].TDate = jan31 + 2;
    n3.TousenTable[3].TDate = kNoDrawDate;
    n3.TousenTable[4].TDate = kNoDrawDate;
    const LotteryTables n4;
    // Draws 1 to 7: five with a result, 6 and 7 pending.
    const TicketCheckReport report = CheckTickets({Make(4, 3, 123, TicketType::Straight, 1, 7, 2)}, n3, n4);
    ASSERT_EQ(report.lines.size(), 7u);
    for (std::size_t i = 0; i < report.lines.size(); ++i) EXPECT_EQ(report.lines[i].draw, static_cast<int>(i) + 1);
    // Draws 6 and 7 lie past the table: no won value and no cost.
    EXPECT_FALSE(report.lines[5].won);
    EXPECT_FALSE(report.lines[6].won);
    const struct {
        int month;
        std::int64_t spent, won;
    } months[] = {{202601, 400, 180000}, {202602, 800, 180000}, {0, 800, 180000}};
    ASSERT_EQ(report.months.size(), std::size(months));
    for (std::size_t i = 0; i < std::size(months); ++i) {
        EXPECT_EQ(report.months[i].month, months[i].month);
        EXPECT_EQ(report.months[i].spent, months[i].spent);
        EXPECT_EQ(report.months[i].won, months[i].won);
    }
    EXPECT_EQ(report.total.spent, 2000);
    EXPECT_EQ(report.total.won, 540000);
    EXPECT_EQ(MonthText(202602), "2026/02");
}

}  // namespace
