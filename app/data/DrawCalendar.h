#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "CsvHistory.h"
#include "DataFolder.h"
#include "LotteryTables.h"

namespace digitrove {

// The draw calendar goes on by rule after its last date: a draw on every
// Monday to Friday, none from December 31 to January 3, except on the days a
// user lists in a text file in the data folder:
//
//   # comment
//   -2027-05-04      no draw on that day
//   +2027-01-02      a draw on that day
//
// one date (YYYY-MM-DD) a line, "#" starting a comment, blank lines passed
// over. Past entries of the calendar are never rewritten: the rule only adds
// dates after the last one.
inline constexpr std::string_view kCalendarExceptionsFileName = "calendar-exceptions.txt";

// How far past today the program and the tool keep the calendar.
inline constexpr int kCalendarDaysAhead = 60;

// A line of the exceptions file that was skipped, and why. Lines count from 1.
struct CalendarExceptionProblem {
    int line = 0;
    std::string reason;
};

struct CalendarExceptions {
    std::set<std::int32_t> noDraw;     // OLE days without a draw
    std::set<std::int32_t> extraDraw;  // OLE days with a draw the rule would not give
    std::vector<CalendarExceptionProblem> problems;
};

// Reads the exceptions from their text (UTF-8, any line ends). A malformed
// line, or a date listed both ways, goes to `problems` and is skipped.
CalendarExceptions ParseCalendarExceptions(std::string_view text);

// The exceptions of a data folder; a missing or unreadable file has none.
CalendarExceptions ReadCalendarExceptions(const DataFolder& folder);

// The short explaining text a new exceptions file starts with.
std::string_view CalendarExceptionsTemplate();

// Writes the explaining file into the folder unless one is there already.
// Only under the folder's lock.
std::error_code CreateCalendarExceptionsFile(const DataFolder& folder);

// Whether the rule (and the exceptions) give a draw on an OLE day.
bool IsRuleDrawDay(std::int32_t day, const CalendarExceptions& exceptions);

// The dates that follow the calendar's last date up to and including the day
// of `until`, by the rule; never so many that the calendar would hold more
// than kMaxDrawNumber draws. None when the calendar is empty, ends in an entry
// that is not a date, or already reaches `until`.
std::vector<double> CalendarDatesAfter(std::span<const double> calendar, double until,
                                       const CalendarExceptions& exceptions);

// Extends the loaded calendar in memory only; returns the number of dates added.
int ExtendLoadedCalendar(LotteryTables& tables, double until, const CalendarExceptions& exceptions);

struct CalendarExtension {
    int added = 0;          // dates appended
    int count = 0;          // entries the calendar holds now
    double lastDate = 0;    // its last date (0 when it is empty)
    std::error_code error;  // nothing was written when set
};

// Appends the rule's dates up to `until` to the calendar file of the folder,
// the existing entries kept byte for byte; the file is replaced whole
// (ReplaceDataFile). The caller holds the folder's lock. A file that cannot
// be read, or whose length is not whole entries, is left as it is (error).
CalendarExtension ExtendCalendarFile(const DataFolder& folder, double until,
                                     const CalendarExceptions& exceptions);

// Plans an import with `plan` on the calendar as loaded. Only when that leaves
// lines out, or leaves draws past the calendar's end without a date (a line
// for a draw further on brings only its own), is it planned again on the
// calendar extended by the rule to kCalendarDaysAhead days past `today`; that
// plan is kept when it takes more lines, or as many while dating those draws.
// Its calendar then gains the rule's dates only up to the last draw it holds.
// So the dates the lines carry win whenever they are enough, and a line whose
// date the rule does not give keeps it, the draws before it left undated.
ImportPlan PlanImportOnCalendar(const LotteryTables& current, double today,
                                const CalendarExceptions& exceptions,
                                const std::function<ImportPlan(const LotteryTables&)>& plan);

}  // namespace digitrove
