/*
 * Holds the calendar-related commands and their helpers. The calendar exceptions file is read with
 * a warning for each bad line. A loaded calendar can be extended in memory. The calendar command
 * extends the calendar file on disk, and the publish command copies the data files into a served
 * folder. Both commands first require their data files, then take the folder lock before they read
 * and write. They report failures as UsageError for bad options and DataError for data that cannot
 * be used.
 */
#include <ostream>

#include "CliCommands.h"
#include "DrawCalendar.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "ServerFiles.h"

namespace digitrove::cli {
namespace {

// Gives "1 date" for one and the plural otherwise, for example "3 dates".
std::string Dates(int n) { return std::to_string(n) + (n == 1 ? " date" : " dates"); }

}  // namespace

// Each bad line of the exceptions file is reported on the error stream, and the parsed exceptions
// are still returned. Callers therefore go on with the lines that were good.
CalendarExceptions ReadCalendarExceptionsWarning(const CliContext& c) {
    CalendarExceptions exceptions = ReadCalendarExceptions(c.folder);
    for (const CalendarExceptionProblem& problem : exceptions.problems) {
        c.err << "warning: " << kCalendarExceptionsFileName << " line " << problem.line << ": "
              << problem.reason << "; line skipped\n";
    }
    return exceptions;
}

// An empty calendar is left as loaded, because extending needs a last date to go on from.
// Otherwise the calendar is extended in memory, up to kCalendarDaysAhead days past today, and
// nothing is written.
void LoadCalendarAhead(const CliContext& c, LotteryTables& tables) {
    ThrowIfUnreadable(tables.LoadCalendar(c.folder));
    if (tables.TyusenCount == 0) return;
    ExtendLoadedCalendar(tables, c.today + kCalendarDaysAhead, ReadCalendarExceptionsWarning(c));
}

// Needs --until as a real YYYY-MM-DD date. The file's size is checked under the lock before any
// extension is attempted. When nothing is added, the command still exits 0 and explains why.
int CalendarCommand(const CliContext& c) {
    const auto text = c.args.Value("--until");
    if (!text) throw UsageError("command 'calendar' needs --until YYYY-MM-DD");
    const auto until = ParseDate(*text);
    if (!until) throw UsageError("--until needs a real date as YYYY-MM-DD, not '" + *text + "'");
    RequireDataFile(c.folder, kTyusenFileName, "draw calendar");
    // The lock is kept in lock for the rest of the command, so the size check and the extension
    // see the same file.
    const FolderLock lock = LockDataFolder(c.folder, "cannot extend the draw calendar in " + c.folder.Root().string());
    const std::intmax_t size = DataFileSize(c.folder, kTyusenFileName);
    if (size == 0) throw DataError(std::string(kTyusenFileName) + " is empty: there is no last date to go on from");
    // Entries are kTyusenEntrySize bytes each. A size that does not divide evenly, such as 20
    // bytes with 8-byte entries, is refused before anything is written.
    if (size % static_cast<std::intmax_t>(kTyusenEntrySize) != 0) {
        throw DataError(std::string(kTyusenFileName) + ": " + std::to_string(size) +
                        " bytes is not a whole number of 8-byte entries; nothing written");
    }
    const CalendarExceptions exceptions = ReadCalendarExceptionsWarning(c);
    const CalendarExtension e = ExtendCalendarFile(c.folder, *until, exceptions);
    if (e.error) {
        throw DataError("cannot extend " + c.folder.Resolve(kTyusenFileName).string() + ": " + e.error.message() +
                        "; nothing written");
    }
    // The reasons are tried in this order: the calendar is already full, its last entry is not a
    // date, --until is not after the last date, or no draw day falls in between. For example,
    // --until equal to the last date gives the third message.
    if (e.added == 0) {
        const std::string last = FormatOleDate(e.lastDate, '-');
        c.out << "Nothing added: ";
        if (e.count >= kMaxDrawNumber) {
            c.out << "the calendar holds draw " << kMaxDrawNumber << ", the last draw number there can be.\n";
        } else if (!IsValidOleDate(e.lastDate)) {
            c.out << "the calendar's last entry (draw " << e.count << ") is not a date.\n";
        } else if (OleDay(*until) <= OleDay(e.lastDate)) {
            c.out << FormatOleDate(*until, '-') << " is not after the calendar's last date " << last << " (draw "
                  << e.count << ").\n";
        } else {
            c.out << "no draw day falls after the calendar's last date " << last << " up to "
                  << FormatOleDate(*until, '-') << ".\n";
        }
        return kExitOk;
    }
    // The exceptions file is created only after dates were actually added.
    CreateCalendarExceptionsFile(c.folder);  // explains itself to whoever opens the folder next
    c.out << "Added " << Dates(e.added) << " to " << kTyusenFileName << "; the calendar now ends on "
          << FormatOleDate(e.lastDate, '-') << " (draw " << e.count << ").\n";
    return kExitOk;
}

// The first positional is the target folder. All three data files must exist before the lock is
// taken.
int PublishCommand(const CliContext& c) {
    if (c.args.Positionals().empty()) throw UsageError("command 'publish' needs the folder DIR to write into");
    const std::filesystem::path dir = c.args.Positionals().front();
    RequireDataFile(c.folder, kTousen3FileName, "NUMBERS3 results");
    RequireDataFile(c.folder, kTousen4FileName, "NUMBERS4 results");
    RequireDataFile(c.folder, kTyusenFileName, "draw calendar");
    // No writer comes between the reading of the three files.
    const FolderLock lock = LockDataFolder(c.folder, "cannot lock the data folder " + c.folder.Root().string());
    // value_or evaluates its argument first, so the default news line is built even when --news is
    // given.
    const std::string line = c.args.Value("--news").value_or(DefaultNewsLine(c.folder, c.today));
    const PublishOutcome outcome = PublishDataFiles(c.folder, dir, line);
    // This error is checked before the general one, so text that code page 932 cannot hold gets
    // its own message.
    if (outcome.error == std::errc::illegal_byte_sequence) {
        throw DataError("the news text has a character that code page 932 cannot hold; nothing published");
    }
    if (outcome.error) {
        throw DataError("cannot publish into " + dir.string() + ": " + outcome.file + ": " + outcome.error.message());
    }
    c.out << "Published " << kServedTousen3 << ", " << kServedTousen4 << ", " << kServedTyusen << " and "
          << kServedNews << " (serial " << outcome.serial << ") into " << dir.string() << ".\n";
    return kExitOk;
}

}  // namespace digitrove::cli
