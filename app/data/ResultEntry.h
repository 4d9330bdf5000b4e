#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "DataFolder.h"
#include "GameKind.h"
#include "LotteryTables.h"
#include "TousenRecord.h"

namespace digitrove {

// The numeric value of an entry field's text: its leading digits with at most
// one decimal point, after leading blanks ("12." reads 12, "." reads 0, an
// empty text 0).
double LeadingNumber(std::string_view text);

// True when the whole text (blanks around it aside) is a number: digits with at
// most one decimal point, at least one digit.
bool IsPlainNumber(std::string_view text);

// Why a typed result cannot be registered, or nothing when it can.
enum class EntryProblem {
    None,
    NoDraw,              // no draw chosen
    NoNumber,            // the winning number is empty
    NotANumber,          // the winning number is not a number
    TooManyDigits,       // NUMBERS3: 1000 or more; NUMBERS4: 10000 or more
    PrizeNotANumber,     // a prize field holds other characters than digits and full stops
    PrizeTooLarge,       // a prize beyond the record's 32-bit field
    AlreadyRegistered,   // add mode, and the draw has a result
};

struct EntryInput {
    GameKind kind = kNumbers3;
    int draw = 0;  // 1-based; 0 = none chosen
    std::string number;
    std::string prizes[5];  // straight, box, set straight, set box, mini (NUMBERS3 only)
    bool addMode = true;
};

// Checks the input in the screens' order and builds the record: the draw's
// calendar date, the number and prizes rounded to whole numbers, halves to
// even. `tables` holds the calendar and the game's results as last loaded.
EntryProblem CheckEntry(const EntryInput& input, const LotteryTables& tables, TousenRecord& record);

// Whether the result file of `kind` still holds, record for record, what
// `tables` was loaded from: nothing when it does, ChangedSinceLoaded() when
// another writer changed it since, or the error that kept it from being read.
// A missing file holds no record.
std::error_code CheckLoadedResults(const DataFolder& folder, GameKind kind, const LotteryTables& tables);

// Writes the record at its draw's slot. A draw past the end of the file is
// reached through not-registered records (with their calendar dates) for the
// draws in between. The file is replaced as a whole, so a failed write leaves
// it as it was. The write holds the folder's lock, and writes nothing when the
// folder is in use (FolderInUse()) or the file changed since `tables` was
// loaded (ChangedSinceLoaded()).
std::error_code RegisterResult(const DataFolder& folder, GameKind kind, const LotteryTables& tables,
                               const TousenRecord& record);

// Clears a draw the loaded table holds (a not-registered record with the draw's
// date from the table), as RegisterResult writes.
std::error_code ClearResult(const DataFolder& folder, GameKind kind, const LotteryTables& tables, int drawNumber);

}  // namespace digitrove
