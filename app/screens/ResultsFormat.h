#pragma once

#include <QString>
#include <cstdint>

#include "GameKind.h"

namespace digitrove {

// "###,###": a comma between every three digits, no leading zeros, and an
// empty text for 0.
QString FormatPrize(std::int64_t yen);

// The short date of the results table, "yy/mm/dd" (sized for "99/01/01");
// empty for a value that is not a date.
QString ShortDate(double oleDate);

// "000" or "0000" by game; a single blank for a number not registered.
QString WinningNumberText(int number, GameKind kind);

}  // namespace digitrove
