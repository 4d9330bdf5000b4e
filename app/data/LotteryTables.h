#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "DataFolder.h"
#include "GameKind.h"
#include "LotteryFiles.h"
#include "TousenRecord.h"

namespace digitrove {

// Draw numbers are 16-bit in the result records, so no draw lies past this one;
// the tables never hold more slots than that, whatever a file's length says.
inline constexpr int kMaxDrawNumber = 32767;

// The calendar entry (and record date) of a draw whose date is not known: a
// history may begin at any draw, and the draws before its first have no date.
// It is not a date (IsValidOleDate is false), so it never counts as past, and
// unlike NaN it compares equal to itself, so records and calendars compare.
inline constexpr double kNoDrawDate = -std::numeric_limits<double>::infinity();

// The full-size results table holds at least this many slots.
inline constexpr int kFullSizeSlots = 2001;

enum class TableSizing {
    // max(2001, records + 1) slots, every slot first marked not registered.
    FullSize,
    // records + 1 slots of zeros; the slot after the last record reads as the
    // registered number 0, which the statistics rely on.
    FileSize,
};

// The calendar and the results of one game as the screens and engines read them.
// Slot i holds draw i + 1.
struct LotteryTables {
    std::vector<double> TyusenDates;  // TyusenCount + 1 slots, the last one empty
    std::int32_t TyusenCount = 0;
    std::vector<TousenRecord> TousenTable;
    std::int32_t TousenCount = 0;
    int NextDrawIndex = 0;

    // Counts, sizes and loads the calendar. A file that cannot be read leaves
    // an empty calendar, never entries of zeros, and its error is returned.
    DataFileError LoadCalendar(const DataFolder& folder);

    // Counts, sizes and loads the results of `kind`. A missing or empty file
    // leaves no trace of another game: the table is rebuilt either way. A file
    // that cannot be read leaves the table as for a missing file, never records
    // of zeros, and its error is returned.
    DataFileError LoadResults(const DataFolder& folder, GameKind kind, TableSizing sizing);

    // The record of draw `drawNumber`, or null when its slot lies outside the table.
    const TousenRecord* Record(int drawNumber) const;

    // The calendar date of a draw, or NaN when the calendar has no such draw.
    double DrawDate(int drawNumber) const;
};

// The first draw whose calendar day is `today`'s day or later (the time of day
// ignored on both sides), 0 when there is none. Entries that are not dates
// (NaN, infinities, days outside the years 100 to 9999) are passed over.
int FindNextDraw(std::span<const double> dates, std::int32_t count, double today);

// The draw a prediction or a "next draw" is about when nobody chose one: the
// next draw from `today` on, passed over for the following calendar draw while
// its result is already registered in the loaded results (today's draw, once
// its result is in, is no longer the next one); a draw past the last loaded
// record has no result. 0 when the calendar has no draw from today on.
int FindTargetDraw(const LotteryTables& tables, double today);

}  // namespace digitrove
