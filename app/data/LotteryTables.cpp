/*
 * Loads one game's draw calendar and results into LotteryTables and finds the draw a screen should
 * be about. Each load counts entries through the file functions, caps the count at kMaxDrawNumber
 * and sizes the vector one slot larger than that count. It reads into the first count slots only
 * and, on a read error, sizes everything again for zero entries. Record and DrawDate map 1-based
 * draw numbers onto those slots with bounds checks. FindTargetDraw runs FindNextDraw a second
 * time, from the next day, when today's draw already has a registered result.
 */
#include "LotteryTables.h"

#include <algorithm>
#include <limits>

#include "LotteryFiles.h"
#include "OleDate.h"

namespace digitrove {

DataFileError LotteryTables::LoadCalendar(const DataFolder& folder) {
    // The lambda keeps the count and the vector in step. Calling it again with 0 after a failed
    // read throws away whatever LoadTyusen wrote part way, so the calendar ends as a single empty
    // slot.
    const auto size = [this](std::int32_t count) {
        TyusenCount = count;
        TyusenDates.assign(static_cast<std::size_t>(TyusenCount) + 1, 0.0);
    };
    size(std::min(CountTyusen(folder), kMaxDrawNumber));
    auto error = LoadTyusen(
        folder, std::span<double>(TyusenDates).first(static_cast<std::size_t>(TyusenCount)));
    if (error) size(0);
    return error;
}

DataFileError LotteryTables::LoadResults(const DataFolder& folder, GameKind kind,
                                         TableSizing sizing) {
    const auto size = [this, sizing](std::int32_t count) {
        TousenCount = count;
        const auto slots = static_cast<std::size_t>(TousenCount) + 1;
        if (sizing == TableSizing::FullSize) {
            TousenRecord blank;
            blank.Number = kNotRegistered;
            TousenTable.assign(std::max<std::size_t>(kFullSizeSlots, slots), blank);
        } else {
            TousenTable.assign(slots, TousenRecord{});
        }
    };
    size(std::min(CountTousen(folder, kind), kMaxDrawNumber));
    auto error = LoadTousen(
        folder, kind, std::span<TousenRecord>(TousenTable).first(static_cast<std::size_t>(TousenCount)));
    if (error) size(0);
    return error;
}

const TousenRecord* LotteryTables::Record(int drawNumber) const {
    if (drawNumber < 1 || static_cast<std::size_t>(drawNumber) > TousenTable.size()) return nullptr;
    return &TousenTable[static_cast<std::size_t>(drawNumber) - 1];
}

double LotteryTables::DrawDate(int drawNumber) const {
    if (drawNumber < 1 || drawNumber > TyusenCount ||
        static_cast<std::size_t>(drawNumber) > TyusenDates.size()) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return TyusenDates[static_cast<std::size_t>(drawNumber) - 1];
}

int FindNextDraw(std::span<const double> dates, std::int32_t count, double today) {
    const auto todayDay = OleDay(today);
    if (!todayDay) return 0;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), dates.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto day = OleDay(dates[i]);
        if (day && *day >= *todayDay) return static_cast<int>(i) + 1;
    }
    return 0;
}

int FindTargetDraw(const LotteryTables& tables, double today) {
    int draw = FindNextDraw(tables.TyusenDates, tables.TyusenCount, today);
    if (draw <= 0) return 0;
    const auto todayDay = OleDay(today);
    // Only the draw of today itself can already have its result; later draws
    // with results would be a calendar out of step, and stay the target.
    const auto day = OleDay(tables.DrawDate(draw));
    // With today 45000.7 and a draw dated 45000.0 both days are 45000, so the result is looked up;
    // a draw dated 45001 is returned at once.
    if (!todayDay || !day || *day != *todayDay) return draw;
    // The spare slot after the last record of a file-size table reads as the
    // number 0 but holds no result.
    const TousenRecord* record = draw <= tables.TousenCount ? tables.Record(draw) : nullptr;
    if (!record || !record->IsRegistered()) return draw;
    return FindNextDraw(tables.TyusenDates, tables.TyusenCount, static_cast<double>(*todayDay) + 1.0);
}

}  // namespace digitrove
