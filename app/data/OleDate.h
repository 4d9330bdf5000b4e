#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace digitrove {

// Dates are OLE automation dates: days since 1899-12-30 as a double, the
// fraction being the time of day. Only days of the years 100 to 9999 are dates;
// NaN, infinities and anything outside that range are not.

struct CivilDate {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

inline constexpr std::int32_t kMinOleDay = -657434;  // 0100-01-01
inline constexpr std::int32_t kMaxOleDay = 2958465;  // 9999-12-31

bool IsValidOleDate(double date);

// The calendar day of a date: its whole-number part (the time of day dropped).
// Empty for a value that is not a date.
std::optional<std::int32_t> OleDay(double date);

std::optional<CivilDate> CivilFromOleDate(double date);

// Empty when the fields do not name a day of the years 100 to 9999.
std::optional<double> OleDateFromCivil(const CivilDate& civil);

// 0 = Sunday .. 6 = Saturday.
int Weekday(std::int32_t oleDay);

// "yyyy/mm/dd" (or with another separator); empty for a value that is not a date.
std::string FormatOleDate(double date, char separator = '/');

// Accepts "yyyy-mm-dd" or "yyyy/mm/dd" naming a real day; empty otherwise.
std::optional<double> ParseDate(std::string_view text);

// Today's date in local time, as an OLE date at midnight.
double LocalToday();

}  // namespace digitrove
