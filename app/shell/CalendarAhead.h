#pragma once

#include <system_error>

#include "LotteryFiles.h"

namespace digitrove {

struct ShellContext;

// Loads the draw calendar into the shared tables and extends it in memory by
// rule to a couple of months past today, so that there is always a next draw.
DataFileError LoadCalendarAhead(ShellContext& shell);

// At start-up: extends the calendar file itself under the folder's lock (the
// exceptions file explaining itself is written beside it the first time), then
// loads as LoadCalendarAhead does. A folder that cannot be written, or that
// another writer holds, keeps the extension in memory only, said to nobody.
DataFileError KeepCalendarAhead(ShellContext& shell);

// Before a result is written for `draw`: when the calendar file ends before the
// draw, extends it by rule up to the draw's date in the shared tables.
std::error_code ExtendCalendarFileToDraw(ShellContext& shell, int draw);

}  // namespace digitrove
