#include "NumberCheck.h"

#include <algorithm>

#include "BackTest.h"

namespace digitrove {

CheckReport CheckNumbers(GameKind kind, const LotteryTables& tables,
                         const std::vector<int>& numbers, int firstDraw, int lastDraw) {
    CheckReport report;
    const int highest = IsNumbers3(kind) ? 999 : 9999;
    std::vector<int> valid;
    std::copy_if(numbers.begin(), numbers.end(), std::back_inserter(valid),
                 [highest](int n) { return n >= 0 && n <= highest; });

    const int records = static_cast<int>(std::min<std::int64_t>(
        std::max(tables.TousenCount, 0), static_cast<std::int64_t>(tables.TousenTable.size())));
    const int first = std::max(firstDraw, 1);
    const int last = std::min(lastDraw, records);
    for (int draw = first; draw <= last; ++draw) {
        const TousenRecord& record = tables.TousenTable[static_cast<std::size_t>(draw) - 1];
        if (!record.IsRegistered()) continue;
        ++report.draws;
        for (const int played : valid) {
            std::int16_t straight = 0, box = 0, mini = 0;
            CheckHit(kind, record.Number, played, straight, box, mini);
            if (!straight && !box && !mini) continue;
            CheckHitRow row;
            row.draw = draw;
            row.date = record.TDate;
            row.winning = record.Number;
            row.played = played;
            row.straight = straight != 0;
            row.box = box != 0;
            row.mini = mini != 0;
            row.prize = row.straight ? record.Straight : row.box ? record.Box : record.Mini;
            report.won += row.prize;
            report.hits.push_back(row);
        }
    }
    report.cost = kTicketPrice * static_cast<std::int64_t>(valid.size()) * report.draws;
    return report;
}

}  // namespace digitrove
