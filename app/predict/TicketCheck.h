#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "LotteryTables.h"
#include "TicketBook.h"

namespace digitrove {

// One ticket on one of its draws.
struct TicketDrawLine {
    int id = 0;
    GameKind game = kNumbers3;
    int draw = 0;
    double date = kNoDrawDate;  // the result's date, else the calendar's; kNoDrawDate when unknown
    int number = 0;
    TicketType type = TicketType::Straight;
    int count = 1;
    int winning = -1;                // -1 while the draw has no registered result
    std::optional<std::int64_t> won;  // empty while the draw has no result; prize x count
    std::int64_t spent = 0;           // 200 yen x count once the draw has a result, else 0
};

// Spent, won and balance of a group of lines.
struct TicketTotals {
    int month = 0;  // yyyy * 100 + mm; 0 for draws without a known date (and for the overall totals)
    std::int64_t spent = 0;
    std::int64_t won = 0;
    std::int64_t Balance() const { return won - spent; }
};

struct TicketCheckReport {
    std::vector<TicketDrawLine> lines;  // book order, then draw order
    std::vector<TicketTotals> months;   // ascending, the undated group (month 0) last; only months with a result
    TicketTotals total;
};

// The prize one play of `type` on `number` wins against the registered result
// `record` of its game, in yen (0 when it does not win).
std::int64_t TicketPrize(GameKind game, TicketType type, int number, const TousenRecord& record);

// Checks every ticket on each of its draws against the results of its game
// (`numbers3`, `numbers4`: results loaded at file size, with their calendars for
// the dates of draws still to come). A draw past the results, or whose record
// is not registered or is corrupt, is pending: won is empty and nothing is spent.
TicketCheckReport CheckTickets(const std::vector<Ticket>& tickets, const LotteryTables& numbers3,
                               const LotteryTables& numbers4);

// "2026/12", or empty for month 0.
std::string MonthText(int month);

}  // namespace digitrove

namespace digitrove {

// The draws that have a registered result in `after` but had none in `before`
// (results of one game, before and after a download, an import or an entry).
std::vector<int> NewlyRegisteredDraws(const LotteryTables& before, const LotteryTables& after);

}  // namespace digitrove
