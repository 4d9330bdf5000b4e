/*
 * Implements three commands on the data folder. next-draw reads the draw calendar and picks the
 * draw to come, checking both games' results. results prints one game's result records as an
 * aligned table or as CSV. sample-data writes generated history into a folder, keeping any files
 * already there in the import backup folder first. Helpers in the anonymous namespace print
 * warnings to the error stream about file lengths that are not whole entries and about entries
 * without a valid date; they only warn and never stop the command. sample-data takes the folder
 * lock before it checks or writes anything, and copies every existing file away before the new
 * data is written.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "CliCommands.h"
#include "CsvHistory.h"
#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "OleDate.h"
#include "SampleHistory.h"

namespace digitrove::cli {
namespace {

// Indexed by the result of Weekday, so index 0 must be Sunday.
const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// "entry" -> "entries", "record" -> "records".
std::string Plural(std::string_view word) {
    // Only the two forms the callers need are made: a final y becomes ies, and any other word gets
    // an s.
    if (word.ends_with('y')) return std::string(word.substr(0, word.size() - 1)) + "ies";
    return std::string(word) + 's';
}

// Tells what of a file's length does not make whole entries, and what lies past
// the last draw a table can hold.
void WarnAboutLength(const CliContext& c, std::string_view name, std::size_t entrySize,
                     const char* entryWord) {
    // A negative size means the length could not be had, and no warning is given then.
    const std::intmax_t size = DataFileSize(c.folder, name);
    if (size < 0) return;
    const auto bytes = static_cast<std::uintmax_t>(size);
    // Comparing bytes with count times entrySize shows which way EntryCount rounded. For example,
    // with 8-byte entries and 20 bytes, a count of 3 gives 20 < 24, so the last entry is padded. A
    // count of 2 gives 20 >= 16, so the partial entry is ignored.
    const std::int32_t count = EntryCount(bytes, entrySize);
    if (bytes == 0) {
        c.err << "warning: " << name << " is empty\n";
    } else if (bytes % entrySize != 0) {
        c.err << "warning: " << name << ": " << bytes << " bytes is not a whole number of "
              << entrySize << "-byte " << Plural(entryWord) << "; read as " << count << ' '
              << (count == 1 ? std::string(entryWord) : Plural(entryWord)) << (bytes < static_cast<std::uintmax_t>(count) * entrySize
                             ? ", the last one padded with zeros"
                             : ", the trailing partial one ignored")
              << '\n';
    }
    // Entries beyond kMaxDrawNumber are still counted here, so the warning can say how many the
    // file really holds.
    if (count > kMaxDrawNumber) {
        c.err << "warning: " << name << " holds " << count << ' ' << Plural(entryWord)
              << "; those past draw " << kMaxDrawNumber << " are not read\n";
    }
}

// Silent when invalid is zero; firstInvalid is the 1-based draw number of the first bad entry.
void WarnAboutDates(const CliContext& c, std::string_view name, const char* entryWord, int invalid,
                    int firstInvalid) {
    if (invalid == 0) return;
    c.err << "warning: " << name << ": " << invalid << ' '
          << (invalid == 1 ? std::string(entryWord) : Plural(entryWord))
          << " without a valid date (first: draw " << firstInvalid << ")\n";
}

// Commas are inserted from the right, one every three digits. For 1234567 the digits are
// "1234567": i = 4 gives "1234,567", then i = 1 gives "1,234,567". A minus sign is removed first
// and put back in front.
std::string GroupThousands(long long value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) {
        digits.insert(static_cast<std::size_t>(i), ",");
    }
    return value < 0 ? "-" + digits : digits;
}

// A negative number gives an empty string. Otherwise the number is zero-padded to the game's digit
// count, so 42 in a three-digit game becomes "042".
std::string PaddedNumber(int number, GameKind kind) {
    if (number < 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", DigitCount(kind), number);
    return text;
}

}  // namespace

// Needs the calendar file, warns about its length and dates, then prints the draw to come. When
// today's draw already has results, it prints the draw after that. The command returns success
// even when the calendar has no such draw.
int NextDrawCommand(const CliContext& c) {
    RequireDataFile(c.folder, kTyusenFileName, "draw calendar");
    WarnAboutLength(c, kTyusenFileName, kTyusenEntrySize, "entry");
    LotteryTables tables;
    LoadCalendarAhead(c, tables);

    int invalid = 0, firstInvalid = 0;
    for (int i = 0; i < tables.TyusenCount; ++i) {
        const double date = tables.TyusenDates[static_cast<std::size_t>(i)];
        // A draw before the history began has no date on purpose.
        if (date != kNoDrawDate && !IsValidOleDate(date) && invalid++ == 0) {
            firstInvalid = i + 1;
        }
    }
    WarnAboutDates(c, kTyusenFileName, "entry", invalid, firstInvalid);

    // Today's draw gives way to the following one once both games' results for
    // it are registered; a game without a result file has none registered.
    const int next = FindNextDraw(tables.TyusenDates, tables.TyusenCount, c.today);
    int target = next;
    if (next != 0) {
        // Each game loads its results into its own copy of the calendar tables, so the two loads
        // do not disturb each other or `tables`.
        LotteryTables results[2] = {tables, tables};
        ThrowIfUnreadable(results[0].LoadResults(c.folder, kNumbers3, TableSizing::FileSize));
        ThrowIfUnreadable(results[1].LoadResults(c.folder, kNumbers4, TableSizing::FileSize));
        const int three = FindTargetDraw(results[0], c.today);
        const int four = FindTargetDraw(results[1], c.today);
        // The target moves past `next` only when neither game is still at it, and then both have
        // moved on. With next 5000: if three and four are both 5001, the target is 5001; if three
        // is 5001 and four is 5000, the target stays 5000.
        if (three != next && four != next) target = three;
    }
    tables.NextDrawIndex = target;
    if (next == 0) {
        c.out << "The calendar has no draw on or after " << FormatOleDate(c.today) << ".\n";
        return kExitOk;
    }
    // A target of zero after a nonzero next means today's draw has its results but the calendar
    // lists nothing later.
    if (target == 0) {
        c.out << "The calendar has no draw after draw " << next << " on " << FormatOleDate(c.today)
              << ", whose results are registered.\n";
        return kExitOk;
    }
    const double date = tables.DrawDate(tables.NextDrawIndex);
    c.out << "Next draw: " << tables.NextDrawIndex << " on " << FormatOleDate(date) << " ("
          << kWeekdays[Weekday(*OleDay(date))] << ")\n";
    return kExitOk;
}

// Prints every loaded record of the game chosen by --game, as CSV with --csv or else as a
// fixed-width table. Records with bad dates are counted while printing and reported at the end.
int ResultsCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    const std::string_view name = ResultFileName(kind);
    RequireDataFile(c.folder, name, std::string(GameName(kind)) + " results");
    WarnAboutLength(c, name, kTousenRecordSize, "record");

    LotteryTables tables;
    ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
    WarnOfCorruptRecords(c, kind, tables);
    const bool csv = c.args.Has("--csv");
    if (csv) {
        c.out << "draw,date,number,straight,box,set_straight,set_box,mini\n";
    } else {
        // The header widths match the row format below, so the columns line up.
        char line[160];
        std::snprintf(line, sizeof line, "%6s  %-10s  %6s  %11s  %9s  %12s  %9s  %9s\n", "Draw",
                      "Date", "Number", "Straight", "Box", "SetStraight", "SetBox", "Mini");
        c.out << line;
    }
    int invalid = 0, firstInvalid = 0;
    for (int i = 0; i < tables.TousenCount; ++i) {
        const TousenRecord& r = tables.TousenTable[static_cast<std::size_t>(i)];
        const std::string date = FormatOleDate(r.TDate);
        // FormatOleDate gives an empty string for an invalid date. The row is still printed, with
        // an empty date column, and the record is counted.
        if (date.empty() && invalid++ == 0) firstInvalid = i + 1;
        const std::string number = PaddedNumber(r.Number, kind);
        if (csv) {
            // CSV rows carry the raw amounts; grouping them with commas would split the fields.
            c.out << r.Kaisu << ',' << date << ',' << number << ',' << r.Straight << ',' << r.Box
                  << ',' << r.SetStraight << ',' << r.SetBox << ',' << r.Mini << '\n';
        } else {
            char line[200];
            // Thousands are grouped only in the table, where the widths leave room for the commas.
            std::snprintf(line, sizeof line, "%6d  %-10s  %6s  %11s  %9s  %12s  %9s  %9s\n",
                          r.Kaisu, date.c_str(), number.c_str(), GroupThousands(r.Straight).c_str(),
                          GroupThousands(r.Box).c_str(), GroupThousands(r.SetStraight).c_str(),
                          GroupThousands(r.SetBox).c_str(), GroupThousands(r.Mini).c_str());
            c.out << line;
        }
    }
    WarnAboutDates(c, name, "record", invalid, firstInvalid);
    return kExitOk;
}

// Writes into the folder named by the first positional argument, or else into the data folder. The
// --seed option defaults to 1, and negative seeds are refused before anything on disk is touched.
int SampleDataCommand(const CliContext& c) {
    const auto& positionals = c.args.Positionals();
    const DataFolder target = positionals.empty() ? c.folder : DataFolder(positionals.front());
    const auto seed = c.args.Integer("--seed").value_or(1);
    if (seed < 0) throw UsageError("--seed must not be negative");

    std::error_code created;  // a folder that cannot be made is reported by the lock
    // An error here is ignored on purpose, because LockDataFolder below reports a folder it cannot
    // use.
    std::filesystem::create_directories(target.Root(), created);
    const FolderLock lock = LockDataFolder(target, "cannot write sample data into " + target.Root().string());
    // With --if-empty, any one of the three data files counts as existing data. The command then
    // succeeds without writing, and this is checked before --force is looked at.
    if (c.args.Has("--if-empty") && (target.Contains(kTyusenFileName) ||
                                     target.Contains(kTousen3FileName) ||
                                     target.Contains(kTousen4FileName))) {
        c.out << "Data folder " << target.Root().string() << " already holds data; left as it is.\n";
        return kExitOk;
    }
    // Data already in the folder is replaced only when asked to, and kept in
    // Import_Backup as an import keeps it.
    std::vector<std::pair<std::string, std::string>> backups;  // data file, backup name
    // The calendar file is listed once per game, because each game's import keeps its own backup
    // of it; so it may be copied twice.
    for (const auto& [name, kinds] :
         {std::pair{kTousen3FileName, std::vector<GameKind>{kNumbers3}},
          std::pair{kTousen4FileName, std::vector<GameKind>{kNumbers4}},
          std::pair{kTyusenFileName, std::vector<GameKind>{kNumbers3, kNumbers4}}}) {
        if (!target.Contains(name)) continue;
        for (const GameKind kind : kinds)
            backups.emplace_back(std::string(name), ImportBackupName(kind, name));
    }
    // Without --force, existing data stops the command before any sample history is generated or
    // any backup is made.
    if (!backups.empty() && !c.args.Has("--force")) {
        throw DataError("data folder " + target.Root().string() +
                        " already holds data; nothing written (--force replaces it and keeps the "
                        "old files in " + std::string(kImportBackupFolder) + ")");
    }
    const SampleHistory history =
        MakeSampleHistory(SampleOptionsForToday(c.today, static_cast<std::uint64_t>(seed)));
    if (history.calendar.empty()) {
        throw DataError("no sample draws fall between 1994-10-07 and a year after " +
                        FormatOleDate(c.today, '-'));
    }
    // The backup folder lies inside the target folder.
    const DataFolder backupFolder(target.Root() / std::string(kImportBackupFolder));
    for (const auto& [name, backupName] : backups) {
        // Each existing file is read whole, in binary, so the backup is byte for byte.
        std::ifstream in(target.Resolve(name), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        std::error_code ec;
        // The backup folder is made only once the read has worked.
        if (!in.bad() && in) std::filesystem::create_directories(backupFolder.Root(), ec);
        // A failed read, a failed folder creation or a failed ReplaceDataFile (whose result is
        // assigned to ec inside the condition) stops the command before WriteSampleHistory runs,
        // so the sample data is not written.
        if (!in || in.bad() || ec || (ec = ReplaceDataFile(backupFolder, backupName, bytes))) {
            throw DataError("cannot keep " + name + " in " + backupFolder.Root().string() +
                            (ec ? ": " + ec.message() : std::string()) + "; nothing written");
        }
    }
    // A nonzero error code from the write becomes a DataError with its message.
    if (const auto ec = WriteSampleHistory(target, history)) {
        throw DataError("cannot write sample data into " + target.Root().string() + ": " +
                        ec.message());
    }
    // The count of numbers3 results tells how many of the calendar's draws got generated results.
    c.out << "Wrote generated sample data (made-up results, not real ones) into "
          << target.Root().string() << ": " << history.calendar.size() << " draws from "
          << FormatOleDate(history.calendar.front()) << " to "
          << FormatOleDate(history.calendar.back()) << ", results for " << history.numbers3.size()
          << " of them.\n";
    if (!backups.empty()) {
        c.out << "The files as they were are kept in " << backupFolder.Root().string() << ": ";
        for (std::size_t i = 0; i < backups.size(); ++i)
            c.out << (i ? ", " : "") << backups[i].second;
        c.out << ".\n";
    }
    return kExitOk;
}

}  // namespace digitrove::cli
