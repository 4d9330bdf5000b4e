/*
 * Keeps the draw calendar going: it reads a hand-written list of exception days, decides which
 * days are draw days, and appends rule-made dates. ParseCalendarExceptions fills the noDraw and
 * extraDraw day sets, and IsRuleDrawDay checks those sets before the weekday rule.
 * CalendarDatesAfter walks day by day past the calendar's last date using that rule.
 * ExtendLoadedCalendar and ExtendCalendarFile both build on it, the first in memory and the second
 * on the file. PlanImportOnCalendar runs an import plan on the calendar as loaded and again on one
 * extended by the rule, and keeps the better plan.
 */
#include "DrawCalendar.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "AtomicWrite.h"
#include "ByteOrder.h"
#include "LotteryFiles.h"
#include "OleDate.h"

namespace digitrove {
namespace {

std::string_view Trim(std::string_view text) {
    // LF is not in the set because lines are split before trimming.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Shown quoted in a problem: at most the first 40 bytes, control characters as "?".
std::string Quoted(std::string_view text) {
    // The cut is by bytes, so a multibyte UTF-8 character may be split at byte 40.
    std::string shown(text.substr(0, 40));
    for (char& c : shown) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    // For example, a 50-byte text shows its first 40 bytes followed by "...'".
    return "'" + shown + (text.size() > 40 ? "...'" : "'");
}

bool IsYearEndBreak(const CivilDate& date) {
    // December 31 to January 3 have no draws under the rule.
    return (date.month == 12 && date.day == 31) || (date.month == 1 && date.day <= 3);
}

}  // namespace

CalendarExceptions ParseCalendarExceptions(std::string_view text) {
    CalendarExceptions result;
    // A UTF-8 byte-order mark is skipped.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Lines end in LF, CR LF or CR.
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // A CR LF pair advances by two, so it is one line break and not an empty line; a lone CR
        // or LF advances by one. Past the last line, pos goes beyond the size and the loop ends.
        pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
        // Every line is counted, including blank and comment lines, so problem numbers match the
        // file's own lines.
        ++number;
        // Everything after # is dropped, even after a date on the same line.
        if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        const auto problem = [&](std::string reason) { result.problems.push_back({number, std::move(reason)}); };
        const char sign = line.front();
        if (sign != '-' && sign != '+') {
            problem(Quoted(line) + " does not start with - (no draw) or + (extra draw)");
            continue;
        }
        const std::string_view dateText = Trim(line.substr(1));
        // Only the exact 10-character YYYY-MM-DD shape reaches ParseDate; for example, "2027-5-4"
        // is rejected before parsing.
        const auto date = dateText.size() == 10 && dateText[4] == '-' ? ParseDate(dateText) : std::nullopt;
        if (!date) {
            problem(Quoted(dateText) + " is not a date as YYYY-MM-DD");
            continue;
        }
        // The date becomes a whole day number, the key that IsRuleDrawDay looks up.
        const auto day = static_cast<std::int32_t>(*date);
        auto& mine = sign == '-' ? result.noDraw : result.extraDraw;
        const auto& other = sign == '-' ? result.extraDraw : result.noDraw;
        // A day in both lists is rejected and its first listing stays; a repeat in the same list
        // just collapses in the set.
        if (other.contains(day)) {
            problem(std::string(dateText) + " is listed both with and without a draw");
            continue;
        }
        mine.insert(day);
    }
    return result;
}

CalendarExceptions ReadCalendarExceptions(const DataFolder& folder) {
    const auto path = folder.Resolve(kCalendarExceptionsFileName);
    // When CheckDataFile reports a problem, the exceptions are empty, so the plain weekday rule
    // applies.
    if (CheckDataFile(folder, kCalendarExceptionsFileName)) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseCalendarExceptions(text);
}

std::string_view CalendarExceptionsTemplate() {
    return "# 抽せん日の例外 / Exceptions to the draw calendar\n"
           "#\n"
           "# 抽せん日の予定は、月曜から金曜（12月31日から1月3日を除く）として自動で延ばします。\n"
           "# これと違う日を、1行に1つずつ書いてください。\n"
           "#   -YYYY-MM-DD  その日は抽せんがありません\n"
           "#   +YYYY-MM-DD  その日にも抽せんがあります\n"
           "# 書き換えても、すでにある抽せん日は変わりません。これから延ばす分に使われます。\n"
           "#\n"
           "# Future draw dates are added automatically: Monday to Friday, except\n"
           "# December 31 to January 3. List the days that differ, one per line:\n"
           "#   -YYYY-MM-DD  no draw on that day\n"
           "#   +YYYY-MM-DD  an extra draw on that day\n"
           "# Dates already in the calendar never change; the list applies to dates\n"
           "# added from now on. Lines starting with # are comments.\n"
           "#\n"
           "# -2027-05-04\n"
           "# +2027-01-02\n";
}

std::error_code CreateCalendarExceptionsFile(const DataFolder& folder) {
    // An existing file under any case spelling is never overwritten.
    if (folder.Contains(kCalendarExceptionsFileName)) return {};
    return WriteFileAtomically(folder.Root() / std::string(kCalendarExceptionsFileName),
                               CalendarExceptionsTemplate());
}

bool IsRuleDrawDay(std::int32_t day, const CalendarExceptions& exceptions) {
    // Exceptions are checked before the weekday rule, so a listed weekend day can be a draw day
    // and a listed weekday can be skipped.
    if (exceptions.noDraw.contains(day)) return false;
    if (exceptions.extraDraw.contains(day)) return true;
    const int weekday = Weekday(day);
    if (weekday == 0 || weekday == 6) return false;
    const auto civil = CivilFromOleDate(static_cast<double>(day));
    // A day that CivilFromOleDate cannot convert is not a draw day.
    return civil && !IsYearEndBreak(*civil);
}

std::vector<double> CalendarDatesAfter(std::span<const double> calendar, double until,
                                       const CalendarExceptions& exceptions) {
    std::vector<double> dates;
    // An empty calendar gets no dates, because there is no last date to go on from.
    if (calendar.empty()) return dates;
    const auto last = OleDay(calendar.back());
    const auto end = OleDay(until);
    if (!last || !end) return dates;
    // room keeps the calendar and the new dates within kMaxDrawNumber entries; a calendar three
    // entries short of the limit gets at most three dates.
    const auto room = static_cast<std::int64_t>(kMaxDrawNumber) - static_cast<std::int64_t>(calendar.size());
    // The walk starts the day after the last date and runs through the day of until, both whole
    // days.
    for (std::int32_t day = *last + 1; day <= *end && static_cast<std::int64_t>(dates.size()) < room; ++day) {
        if (IsRuleDrawDay(day, exceptions)) dates.push_back(static_cast<double>(day));
    }
    return dates;
}

int ExtendLoadedCalendar(LotteryTables& tables, double until, const CalendarExceptions& exceptions) {
    // The count is clamped to the vector's size, so a negative or oversized TyusenCount never
    // reads past the stored dates.
    const auto count = static_cast<std::size_t>(
        std::clamp<std::int64_t>(tables.TyusenCount, 0, static_cast<std::int64_t>(tables.TyusenDates.size())));
    const auto dates = CalendarDatesAfter(std::span<const double>(tables.TyusenDates).first(count), until, exceptions);
    if (dates.empty()) return 0;
    // Anything past count, such as the trailing zero slot, is dropped before the new dates are
    // appended.
    tables.TyusenDates.resize(count);
    tables.TyusenDates.insert(tables.TyusenDates.end(), dates.begin(), dates.end());
    tables.TyusenCount = static_cast<std::int32_t>(tables.TyusenDates.size());
    tables.TyusenDates.push_back(0.0);  // the empty slot after the last entry
    return static_cast<int>(dates.size());
}

CalendarExtension ExtendCalendarFile(const DataFolder& folder, double until, const CalendarExceptions& exceptions) {
    CalendarExtension result;
    if (const auto unreadable = CheckDataFile(folder, kTyusenFileName)) {
        result.error = unreadable.error;
        return result;
    }
    std::vector<std::uint8_t> bytes;
    // A negative size is read as no file, so the calendar is empty and gains no dates.
    if (DataFileSize(folder, kTyusenFileName) >= 0) {
        std::ifstream in(folder.Resolve(kTyusenFileName), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            result.error = std::make_error_code(std::errc::io_error);
            return result;
        }
    }
    // A size that is not a whole number of entries is refused.
    if (bytes.size() % kTyusenEntrySize != 0) {
        result.error = std::make_error_code(std::errc::invalid_argument);
        return result;
    }
    const std::size_t entries = bytes.size() / kTyusenEntrySize;
    // Entries past kMaxDrawNumber are not read.
    std::vector<double> calendar(std::min<std::size_t>(entries, kMaxDrawNumber));
    for (std::size_t i = 0; i < calendar.size(); ++i)
        calendar[i] = LoadLittleEndian<double>(bytes.data() + i * kTyusenEntrySize);
    // A calendar past the last draw number a table holds takes no more dates.
    const auto dates = entries > kMaxDrawNumber ? std::vector<double>() : CalendarDatesAfter(calendar, until, exceptions);
    result.count = static_cast<int>(calendar.size() + dates.size());
    result.lastDate = !dates.empty() ? dates.back() : calendar.empty() ? 0.0 : calendar.back();
    if (dates.empty()) return result;
    // Only the new entries are packed and appended, so the existing bytes stay exactly as they
    // were.
    const auto added = PackTyusenFile(dates);
    bytes.insert(bytes.end(), added.begin(), added.end());
    // On a failed write, count and lastDate describe the unchanged file.
    if ((result.error = ReplaceDataFile(folder, kTyusenFileName, bytes))) {
        result.count = static_cast<int>(calendar.size());
        result.lastDate = calendar.empty() ? 0.0 : calendar.back();
        return result;
    }
    result.added = static_cast<int>(dates.size());
    return result;
}

ImportPlan PlanImportOnCalendar(const LotteryTables& current, double today, const CalendarExceptions& exceptions,
                                const std::function<ImportPlan(const LotteryTables&)>& plan) {
    ImportPlan asLoaded = plan(current);
    // A negative count is treated as an empty calendar.
    const auto before = static_cast<std::size_t>(std::max(current.TyusenCount, 0));
    // Draws the lines leave without a date past the calendar's end (a line for a
    // draw further on brings only its own date).
    const bool leavesUndated =
        asLoaded.calendar.size() > before &&
        std::any_of(asLoaded.calendar.begin() + static_cast<std::ptrdiff_t>(before), asLoaded.calendar.end(),
                    [](double date) { return date == kNoDrawDate; });
    // The first plan stands when it rejects nothing and dates every draw, or when the whole file
    // was refused.
    if ((asLoaded.rejected == 0 && !leavesUndated) || !asLoaded.refused.empty()) return asLoaded;
    LotteryTables extended = current;
    const int ruled = ExtendLoadedCalendar(extended, today + kCalendarDaysAhead, exceptions);
    // With no rule dates, a second plan would see the same calendar.
    if (ruled == 0) return asLoaded;
    ImportPlan byRule = plan(extended);
    // The rule's plan is kept when it takes more lines, or as many while it dates
    // draws the other leaves undated; a line whose date the rule does not give
    // keeps its date and leaves the draws before it undated.
    const bool better = byRule.rejected < asLoaded.rejected || (leavesUndated && byRule.rejected == asLoaded.rejected);
    // For example, 3 rejected lines against 1 picks the rule's plan; if both reject none but the
    // first leaves draws undated, the rule's plan is picked too.
    if (!better || !byRule.HasUsableLine()) return asLoaded;
    // The calendar gains the rule's dates only as far as the imported draws need.
    const auto ruledCount = static_cast<std::size_t>(extended.TyusenCount);
    // beyondRule counts the entries past the rule-extended calendar that the imported lines
    // themselves bring.
    const auto beyondRule = byRule.calendar.size() > ruledCount ? byRule.calendar.size() - ruledCount : 0;
    const auto keep = std::max(before, byRule.records.size());
    // For example, with 100 dates before, a rule extension to 130 and records up to draw 110, the
    // calendar stops at 110.
    if (byRule.calendar.size() > keep) byRule.calendar.resize(keep);
    // The rule's dates that are kept are added to the count, leaving out the beyondRule entries.
    byRule.calendarAdded += static_cast<int>(byRule.calendar.size() - before - beyondRule);
    return byRule;
}

}  // namespace digitrove
