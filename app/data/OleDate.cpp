/*
 * Converts between OLE automation dates, civil dates and text. A whole OLE day plus
 * kOleEpochUnixDays is a day count from 1970-01-01, which the two constexpr routines turn into
 * year, month and day and back. The static_asserts tie kMinOleDay and kMaxOleDay to that
 * arithmetic at compile time. Values that come in as doubles pass IsValidOleDate, and values that
 * come in as fields pass the checks of OleDateFromCivil, so those routines only see days of the
 * years 100 to 9999.
 */
#include "OleDate.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace digitrove {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so each counted year runs from
    // March and a leap day is its last day.
    y -= m <= 2;
    // Division rounds down for negative years: y = -1 gives era -1, not 0, so yoe stays within 0
    // to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr CivilDate CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kOleEpochUnixDays = DaysFromCivil(1899, 12, 30);
static_assert(DaysFromCivil(100, 1, 1) - kOleEpochUnixDays == kMinOleDay);
static_assert(DaysFromCivil(9999, 12, 31) - kOleEpochUnixDays == kMaxOleDay);

constexpr bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int DaysInMonth(int y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

}  // namespace

bool IsValidOleDate(double date) {
    if (!std::isfinite(date)) return false;
    // trunc moves toward zero, so -1.25 lies on day -1 and 2.9 on day 2.
    const double day = std::trunc(date);
    return day >= kMinOleDay && day <= kMaxOleDay;
}

std::optional<std::int32_t> OleDay(double date) {
    if (!IsValidOleDate(date)) return std::nullopt;
    return static_cast<std::int32_t>(std::trunc(date));
}

std::optional<CivilDate> CivilFromOleDate(double date) {
    const auto day = OleDay(date);
    if (!day) return std::nullopt;
    return CivilFromDays(*day + kOleEpochUnixDays);
}

std::optional<double> OleDateFromCivil(const CivilDate& civil) {
    if (civil.year < 100 || civil.year > 9999 || civil.month < 1 || civil.month > 12 ||
        civil.day < 1 || civil.day > DaysInMonth(civil.year, civil.month)) {
        return std::nullopt;
    }
    return static_cast<double>(
        DaysFromCivil(civil.year, static_cast<unsigned>(civil.month), static_cast<unsigned>(civil.day)) -
        kOleEpochUnixDays);
}

int Weekday(std::int32_t oleDay) {
    // 1899-12-30 was a Saturday.
    const int w = static_cast<int>((static_cast<std::int64_t>(oleDay) + 6) % 7);
    return w < 0 ? w + 7 : w;
}

std::string FormatOleDate(double date, char separator) {
    const auto civil = CivilFromOleDate(date);
    if (!civil) return {};
    // The year is 100 to 9999, so the text is at most 10 characters plus the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", civil->year, separator, civil->month,
                  separator, civil->day);
    return text;
}

std::optional<double> ParseDate(std::string_view text) {
    // Both separators must be the same character, so "2024-01/05" is refused.
    if (text.size() != 10 || (text[4] != '-' && text[4] != '/') || text[7] != text[4]) {
        return std::nullopt;
    }
    auto field = [&](std::size_t pos, std::size_t len) -> std::optional<int> {
        int value = 0;
        const char* first = text.data() + pos;
        const char* last = first + len;
        // Checking the characters first keeps signs and blanks away from from_chars, and four
        // digits cannot overflow int.
        for (const char* p = first; p != last; ++p) {
            if (*p < '0' || *p > '9') return std::nullopt;
        }
        std::from_chars(first, last, value);
        return value;
    };
    const auto y = field(0, 4), m = field(5, 2), d = field(8, 2);
    if (!y || !m || !d) return std::nullopt;
    return OleDateFromCivil({*y, *m, *d});
}

double LocalToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return *OleDateFromCivil({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
}

}  // namespace digitrove
