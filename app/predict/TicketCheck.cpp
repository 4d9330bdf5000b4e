/*
 * Checks bought tickets against the loaded results of their game, one line per ticket per draw,
 * and totals the yen spent and won per month and overall. CheckTickets picks the Numbers3 or
 * Numbers4 tables by the ticket's game, finds the draw's record, drops a corrupt or unregistered
 * one so that the line stays pending, and asks TicketPrize for the payout. The unnamed helpers
 * compare digits in any order and turn a date into a month key. NewlyRegisteredDraws compares two
 * loads of one game's results and lists the draws whose result appeared between them.
 */
#include "TicketCheck.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

#include "NumberCheck.h"
#include "OleDate.h"

namespace digitrove {
namespace {

// The digits of a number, most significant first, in an array of the game's width.
std::array<int, 4> DigitsOf(GameKind game, int number) {
    // Fills from the last place backwards. With a width of 3, 47 gives {0,4,7,0}: the missing
    // digit becomes a leading 0 and the unused fourth slot stays 0.
    std::array<int, 4> digits{};
    const int width = DigitCount(game);
    for (int i = width - 1; i >= 0; --i) {
        digits[static_cast<std::size_t>(i)] = number % 10;
        number /= 10;
    }
    return digits;
}

bool SameDigits(GameKind game, int a, int b) {
    auto x = DigitsOf(game, a), y = DigitsOf(game, b);
    const auto width = static_cast<std::ptrdiff_t>(DigitCount(game));
    // Only the game's digits are sorted. Slots past the width are 0 in both arrays, so comparing
    // the whole arrays still compares just those digits; for example, 123 and 312 both become
    // {1,2,3,0}.
    std::sort(x.begin(), x.begin() + width);
    std::sort(y.begin(), y.begin() + width);
    return x == y;
}

int MonthOf(double date) {
    const auto civil = CivilFromOleDate(date);
    // A date that cannot be converted gives key 0, the undated group.
    return civil ? civil->year * 100 + civil->month : 0;
}

}  // namespace

std::int64_t TicketPrize(GameKind game, TicketType type, int number, const TousenRecord& record) {
    const int winning = record.Number;
    // A negative winning number pays nothing for any ticket type.
    if (winning < 0) return 0;
    const bool exact = winning == number;
    switch (type) {
        case TicketType::Straight:
            return exact ? record.Straight : 0;
        case TicketType::Box:
            // A box ticket wins in any order, the drawn order included: an exact
            // match pays the box prize too.
            return SameDigits(game, winning, number) ? record.Box : 0;
        case TicketType::Set:
            if (exact) return record.SetStraight;
            return SameDigits(game, winning, number) ? record.SetBox : 0;
        case TicketType::Mini:
            // Only the last two digits count, and only in Numbers3. For example, 456 against a
            // drawn 856 matches on 56.
            return IsNumbers3(game) && winning % 100 == number % 100 ? record.Mini : 0;
    }
    return 0;
}

TicketCheckReport CheckTickets(const std::vector<Ticket>& tickets, const LotteryTables& numbers3,
                               const LotteryTables& numbers4) {
    TicketCheckReport report;
    std::map<int, TicketTotals> months;
    for (const Ticket& ticket : tickets) {
        const LotteryTables& tables = IsNumbers3(ticket.game) ? numbers3 : numbers4;
        // Clamped to 0..table size, so that draw - 1 always indexes inside the table.
        const int records = std::min<int>(std::max(tables.TousenCount, 0), static_cast<int>(tables.TousenTable.size()));
        for (int draw = ticket.firstDraw; draw <= ticket.lastDraw; ++draw) {
            TicketDrawLine line;
            line.id = ticket.id;
            line.game = ticket.game;
            line.draw = draw;
            line.number = ticket.number;
            line.type = ticket.type;
            line.count = ticket.count;
            const TousenRecord* record =
                draw >= 1 && draw <= records ? &tables.TousenTable[static_cast<std::size_t>(draw) - 1] : nullptr;
            // A corrupt record is treated as absent even for its date, so the line falls back to
            // the calendar date.
            if (record && IsCorruptRecord(ticket.game, *record, draw)) record = nullptr;
            // The date is chosen before the registration check, so an unregistered record still
            // dates its line.
            const double calendar = tables.DrawDate(draw);
            line.date = record && IsValidOleDate(record->TDate) ? record->TDate
                        : IsValidOleDate(calendar)              ? calendar
                                                                : kNoDrawDate;
            // A pending line keeps winning -1, an empty won and a spent of 0, and it joins no
            // month.
            if (record && !record->IsRegistered()) record = nullptr;
            if (record) {
                line.winning = record->Number;
                line.won = TicketPrize(ticket.game, ticket.type, ticket.number, *record) * ticket.count;
                line.spent = kTicketPlayPrice * ticket.count;
                TicketTotals& month = months[MonthOf(line.date)];
                month.spent += line.spent;
                month.won += *line.won;
                report.total.spent += line.spent;
                report.total.won += *line.won;
            }
            report.lines.push_back(line);
        }
    }
    // The map iterates in ascending key order. Key 0 is skipped here and appended last below,
    // which puts undated draws after every month.
    for (auto& [key, totals] : months) {
        totals.month = key;
        if (key != 0) report.months.push_back(totals);
    }
    if (const auto undated = months.find(0); undated != months.end()) report.months.push_back(undated->second);
    return report;
}

std::string MonthText(int month) {
    if (month <= 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%04d/%02d", month / 100, month % 100);
    return text;
}

}  // namespace digitrove

namespace digitrove {

std::vector<int> NewlyRegisteredDraws(const LotteryTables& before, const LotteryTables& after) {
    std::vector<int> draws;
    // Draws beyond before's clamped range count as new once they are registered in after.
    const int records = std::min<int>(std::max(after.TousenCount, 0), static_cast<int>(after.TousenTable.size()));
    const int known = std::min<int>(std::max(before.TousenCount, 0), static_cast<int>(before.TousenTable.size()));
    for (int draw = 1; draw <= records; ++draw) {
        if (!after.TousenTable[static_cast<std::size_t>(draw) - 1].IsRegistered()) continue;
        if (draw <= known && before.TousenTable[static_cast<std::size_t>(draw) - 1].IsRegistered()) continue;
        draws.push_back(draw);
    }
    return draws;
}

}  // namespace digitrove
