#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "DataFolder.h"
#include "GameKind.h"
#include "LotteryTables.h"
#include "TousenRecord.h"

namespace digitrove {

// Result histories as text, one draw per line. Our own export writes
//
//   draw, date, winning number, straight, box, set straight, set box, mini
//
// and text without a header line is read in that order:
// - draw: the draw number, 1 to 32767 ("8309" or "第8309回"); the lines of a
//   file go up in draw order;
// - date: as ReadDateText reads it (2026/12/18, 2026-12-18, 2026年12月18日, the
//   era forms 令和8年12月18日 or R8.12.18, ...); empty takes the calendar's date
//   of the draw;
// - winning number: exactly 3 (NUMBERS3) or 4 (NUMBERS4) digits, zero-padded;
//   empty means the draw has no registered result;
// - the prizes in whole yen as ReadPrizeText reads them ("90,400", "90,400円",
//   "該当なし" for 0; empty reads 0), each at most 2147483647; mini for NUMBERS3
//   only: a NUMBERS4 line has 7 columns, or 8 with the mini empty or 0.
//
// A header line, before the draws or between them (a copied page may repeat
// it), names the columns by the captions ReadCaption knows, in any order;
// it needs the draw and the winning number columns, the others may be left
// out (no date column: the calendar's dates; no prize column: 0), and columns
// it does not know (winner counts, weekdays, ...) are passed over. A line
// under such a header needs the columns up to the last known one and at most
// as many as the header has. A header in the fixed order keeps the fixed
// order's rules.
//
// Fields are separated by commas, or by tabs (a copied results page): the
// first line that is not blank decides: tabs when it holds two of them outside
// quoted fields, or one and no comma. The text is
// UTF-8 (a byte-order mark is skipped); a line that is not valid UTF-8 is read
// as code page 932; lines end in LF, CR LF or CR. UTF-16 text is refused as a
// whole. Full-width digits and signs read as ASCII. Fields may be quoted
// ("...", a quote inside doubled); blank lines are passed over, and so are
// empty fields after the eighth (or after the header's last column). A line
// (or a record whose quoted field goes on over several lines) longer than
// kCsvLineLimit bytes is rejected.

// The first line of an export.
inline constexpr std::string_view kCsvHeader =
    "draw,date,number,straight,box,set_straight,set_box,mini";

// The longest line read, in bytes; a longer one is a rejected line.
inline constexpr std::size_t kCsvLineLimit = 1024;

// How many rejected lines a plan lists with their reasons; the rest are counted.
inline constexpr std::size_t kListedProblems = 100;

// A line of the file that was not imported, and why. Lines count from 1.
struct ImportProblem {
    int line = 0;
    std::string reason;
};

// What an import would do, worked out before anything is written.
struct ImportPlan {
    // The whole new result file: the record of draw k in slot k - 1 with Kaisu k.
    // Empty when the file has no usable line (then nothing is to be written).
    std::vector<TousenRecord> records;
    // The whole new calendar (one date per draw, draw 1 first); empty as above.
    std::vector<double> calendar;
    int added = 0;          // results written for draws that had none
    int overwritten = 0;    // registered results replaced by different ones (overwrite only)
    int kept = 0;           // draws of the file already registered and left as they are
    int gapsFilled = 0;     // not-registered records added past the old end of the result file
    int calendarAdded = 0;  // dates the calendar gains
    int recognised = 0;     // lines read as draws without a fault
    std::vector<int> changedDraws;        // draws whose registered result is replaced
    std::vector<ImportProblem> problems;  // the first kListedProblems rejected lines
    int rejected = 0;                     // every rejected line
    std::string refused;  // why the whole file was refused (UTF-16 text); then nothing is read

    bool HasUsableLine() const { return !records.empty(); }
};

// Works out the import of a file into the results of one game. `current` holds
// the calendar and the game's results as loaded at file size.
//
// - A draw already registered is kept, unless `overwrite` is set and the file
//   gives it a different result; an empty winning number never clears a result.
// - A draw past the end of the result file gets its slot: the draws between
//   become not-registered records carrying their calendar dates, so the record
//   of draw k always sits at slot k - 1.
// - The calendar gains the dates of imported draws it lacks: the line of the
//   draw just after the calendar's last one appends its date (which must be
//   later than the last date); a calendar entry that is not a date is filled.
//   A date that differs from the calendar's date of the draw rejects the line.
//   A draw further past the calendar's end extends it too: the draws between
//   get no date (kNoDrawDate) and become not-registered records, so a history
//   may begin at any draw. A line without a result needs no date: past the
//   calendar's end it changes nothing.
// - Every rejected line is reported with its line number and reason: wrong
//   column count, a draw number that is not a whole number or lies outside 1 to
//   32767, a draw that appeared before in the file, a draw number lower than an
//   earlier one, a text that is not a date or a draw without any known date, a
//   winning number without the game's digit count, a prize that is not a whole
//   number or does not fit in 32 bits, a NUMBERS4 mini prize, prizes without a
//   winning number, text that is neither UTF-8 nor code page 932, and, when
//   `today` is given, a winning number for a draw dated after today's day (the
//   line's date, else the calendar's; a draw without a result may lie ahead).
// Rejected lines are skipped and the rest is imported; a file without a single
// usable line gives a plan with empty records, which ApplyImport never writes.
// Fields quoted in the reasons show at most their first characters, with
// control characters escaped. The file is read line by line, so the work and
// the memory stay bounded by the history, whatever the file holds.
ImportPlan PlanImport(GameKind kind, std::istream& csv, const LotteryTables& current,
                      bool overwrite, std::optional<double> today = std::nullopt);
ImportPlan PlanImport(GameKind kind, std::string_view fileBytes, const LotteryTables& current,
                      bool overwrite, std::optional<double> today = std::nullopt);

// The game a results text is of, read from its winning numbers: NUMBERS3 when
// every number of its draw lines has 3 digits, NUMBERS4 when every one has 4;
// empty when it has none, has both, or is refused as a whole.
std::optional<GameKind> InferGameKind(std::istream& text);
std::optional<GameKind> InferGameKind(std::string_view fileBytes);

// Folder inside the data folder that keeps the files as they were before the
// latest import of each game.
inline constexpr std::string_view kImportBackupFolder = "Import_Backup";

// Name of the backup of a data file in that folder: "NUMBERS3_Tousen.Dat",
// "NUMBERS3_Tyusen.Dat", "NUMBERS4_Tousen4.Dat", "NUMBERS4_Tyusen.Dat".
std::string ImportBackupName(GameKind kind, std::string_view dataFileName);

// Writes a plan into the data folder: the game's result file and the calendar,
// each only when its bytes change. Before anything is replaced, both new files
// are written beside the old ones and the old ones are copied into
// Import_Backup (a file that did not exist leaves no backup, and the folder is
// only made when there is something to keep in it); then the new files take
// the old ones' places whole (the calendar first). Nothing is
// written when the plan has no usable line (invalid_argument), when a data
// file's name is taken by something that is not a regular file, or when the
// new files or the backups cannot be written; if the result file cannot take
// its place after the calendar did, the calendar is put back as it was.
// Plan and apply on the same state of the folder.
//
// A file is rewritten only when the import changes what a load reads from it,
// so a plan that adds, replaces, fills and dates nothing writes nothing. When
// a rewritten file held more than a load reads (entries past draw 32767, a
// partial entry at its end), `outcome` tells what of it is gone or completed.
struct ImportOutcome {
    bool written = false;             // a data file was replaced
    std::vector<std::string> alsoChanged;  // what the rewrite changed beyond the imported lines
};
std::error_code ApplyImport(const DataFolder& folder, GameKind kind, const ImportPlan& plan,
                            ImportOutcome* outcome = nullptr);

// The game's results as comma-separated UTF-8 text: the English header, then one
// line per record in file order (draw number, date or empty when the record's
// date is not a date, winning number zero-padded or empty when not registered,
// the five prizes), each line ending in LF; the same text as
// `digitrove-cli results --csv`. `tables` holds the results at file size.
// Importing an export changes nothing in the folder it came from, and an
// export imported into an empty folder exports the same text again, as long as
// the records carry their draw numbers and the dates of their draws.
std::string ExportCsv(GameKind kind, const LotteryTables& tables);

}  // namespace digitrove
