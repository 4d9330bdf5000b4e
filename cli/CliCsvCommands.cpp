/*
 * Implements the commands that move results between comma-separated text and the data folder, and
 * that check numbers and past proposals against the registered results. Import opens the file,
 * settles the game and plans the whole import without writing. A dry run prints that plan;
 * otherwise the folder lock is taken, the files are reloaded, the plan is made again, and
 * ApplyImport writes it and reports any backups. Export, check and past load one game's results at
 * file size, warn of corrupt records, and print plain text or JSON. PastPredictionsReport is also
 * what backtest prints.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <ostream>

#include "AtomicWrite.h"
#include "CliCommands.h"
#include "CsvHistory.h"
#include "LotteryFiles.h"
#include "LotteryTables.h"
#include "NumberCheck.h"
#include "OleDate.h"
#include "HitChance.h"
#include "PastPredictions.h"
#include "PredictionEngine.h"
#include "SampleHistory.h"
#include "StatsEngine.h"

namespace digitrove::cli {
namespace {

// Zero-pads to the game's digit count through the `*` width, so 7 in NUMBERS4 gives "0007". A
// negative number stands for no result and gives an empty string.
std::string Padded(int number, GameKind kind) {
    if (number < 0) return {};
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", DigitCount(kind), number);
    return text;
}

// Only a count of exactly 1 stays singular: Plural(0, "draw") is "0 draws", Plural(1, "draw") is
// "1 draw".
std::string Plural(long long n, const char* word) {
    return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

// A draw number from the command line, kept well inside int.
int DrawNumberOption(const CliContext& c, const std::string& option, long long fallback) {
    // The clamp to plus or minus one billion keeps the cast to int from overflowing. A --first of
    // 5000000000000 becomes 1000000000, which check later cuts to the last registered draw. When
    // the option is absent, `fallback` is used.
    constexpr long long kLimit = 1'000'000'000;
    return static_cast<int>(std::clamp(c.args.Integer(option).value_or(fallback), -kLimit, kLimit));
}

// Throws through RequireDataFile when the game's result file is missing or unreadable, naming it
// as, for example, "NUMBERS3 results".
void RequireResults(const CliContext& c, GameKind kind) {
    RequireDataFile(c.folder, ResultFileName(kind), std::string(GameName(kind)) + " results");
}

// The CSV file to import, opened for reading line by line.
std::ifstream OpenCsvFile(const std::string& path) {
    // A folder gets its own message before the open is tried. The stream is binary, so line
    // endings reach the parser as they are in the file. errno is read right after the failed open
    // to give the system's reason.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        throw DataError("cannot read " + path + ": it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError("cannot read " + path + ": " + std::strerror(errno));
    return in;
}

// The number of a method name as MethodOption gives it.
int MethodNumber(const std::string& name) {
    // Any name other than "box" or "zorome" maps to kMethodStraight, which covers the default
    // "straight".
    return name == "box" ? kMethodBox : name == "zorome" ? kMethodZorome : kMethodStraight;
}

// When HitRateInterval gives no interval, only the count is printed. Otherwise the hit rate over
// draws with a result is followed by its interval and by the expected hits of ten random numbers.
// For example, 3 hits in 50 draws with chance 5.0 prints "3 draws (6.00%, ...); ten random
// numbers: 5.0 draws (10.00%)".
std::string Rate(int hits, double chance, int draws) {
    char text[192];
    const auto interval = HitRateInterval(hits, draws);
    if (!interval) {
        std::snprintf(text, sizeof text, "%s", Plural(hits, "draw").c_str());
    } else {
        std::snprintf(text, sizeof text,
                      "%s (%.2f%%, 95%% interval %.2f%%-%.2f%%); ten random numbers: %.1f draws (%.2f%%)",
                      Plural(hits, "draw").c_str(), 100.0 * hits / draws, 100.0 * interval->low,
                      100.0 * interval->high, chance, 100.0 * chance / draws);
    }
    return text;
}

// Fixed six decimals keep JSON values out of exponent form: 0.05 becomes "0.050000".
std::string JsonNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// The 95 % interval of a hit rate as [low,high] fractions, null without a draw.
std::string JsonInterval(int hits, int draws) {
    const auto interval = HitRateInterval(hits, draws);
    if (!interval) return "null";
    return "[" + JsonNumber(interval->low) + "," + JsonNumber(interval->high) + "]";
}

const char* Bool(bool value) {
    return value ? "true" : "false";
}

// The game of the text to import: --game, else what its winning numbers say.
GameKind ImportGame(const CliContext& c, std::ifstream& text, const std::string& path) {
    // With --game the file is not scanned at all. Otherwise InferGameKind reads the stream, and
    // bad() tells a read failure apart from reaching the end.
    if (c.args.Value("--game")) return GameOption(c.args);
    const auto kind = InferGameKind(text);
    if (text.bad()) throw DataError("cannot read " + path + "; nothing written");
    if (!kind) {
        throw UsageError("cannot tell whether " + path +
                         " holds NUMBERS3 or NUMBERS4 results (winning numbers of 3 or 4 "
                         "digits); give --game 3 or --game 4");
    }
    // Reading to the end leaves end-of-file and fail flags set. They are cleared so that the
    // rewind and the planner's reading from the first line work.
    text.clear();
    text.seekg(0);
    return *kind;
}

// Every rejected line with its reason on stderr; an error when none is usable.
void ReportRejectedLines(const CliContext& c, const std::string& path, const ImportPlan& plan) {
    // plan.problems may list fewer lines than plan.rejected counts, and the rest are summed up: 25
    // rejected with 20 listed prints "... and 5 more lines rejected". The reasons are printed
    // before the throw, so the user sees why no line was usable.
    for (const ImportProblem& problem : plan.problems)
        c.err << "line " << problem.line << ": " << problem.reason << '\n';
    if (plan.rejected > static_cast<int>(plan.problems.size())) {
        c.err << "... and "
              << Plural(plan.rejected - static_cast<long long>(plan.problems.size()), "more line")
              << " rejected\n";
    }
    if (!plan.HasUsableLine())
        throw DataError(path + " holds no line that can be imported; nothing written");
}

// What an import would do, without writing anything.
int ImportPreview(const CliContext& c, GameKind kind, const std::string& path,
                  const LotteryTables& current, const ImportPlan& plan) {
    // Throws just as a real import would when no line is usable, so a dry run reports the same
    // failure.
    ReportRejectedLines(c, path, plan);
    c.out << "Dry run: importing " << path << " into the " << GameName(kind) << " results in "
          << c.folder.Root().string() << " would give:\n"
          << "  recognised:   " << Plural(plan.recognised, "line") << '\n'
          << "  added:        " << plan.added << '\n'
          << "  overwritten:  " << plan.overwritten << '\n'
          << "  kept:         " << plan.kept << '\n'
          << "  gaps filled:  " << plan.gapsFilled << '\n'
          << "  calendar:     " << Plural(plan.calendarAdded, "date") << " added\n"
          << "  rejected:     " << Plural(plan.rejected, "line") << '\n';
    if (!plan.changedDraws.empty()) c.out << "Registered results that would change:\n";
    for (const int draw : plan.changedDraws) {
        // `before` is null for a draw not yet registered, and an empty string is then printed
        // before the arrow. plan.records holds draw n at index n-1. When the number stays the
        // same, only the prizes changed.
        const TousenRecord* before = current.Record(draw);
        const TousenRecord& after = plan.records[static_cast<std::size_t>(draw) - 1];
        c.out << "  draw " << draw << " (" << FormatOleDate(after.TDate) << "): "
              << (before ? Padded(before->Number, kind) : std::string()) << " -> "
              << Padded(after.Number, kind)
              << (before && before->Number == after.Number ? ", prizes changed" : "") << '\n';
    }
    c.out << "Nothing written.\n";
    return kExitOk;
}

}  // namespace

int ImportCommand(const CliContext& c) {
    if (c.args.Positionals().empty()) throw UsageError("command 'import' needs the FILE to read");
    const std::string path = c.args.Positionals().front();
    std::ifstream csv = OpenCsvFile(path);
    const GameKind kind = ImportGame(c, csv, path);
    const bool dryRun = c.args.Has("--dry-run");

    // The folder is created only for a real import. A dry run on a missing folder leaves the disk
    // untouched and plans against empty tables.
    std::error_code ec;
    const bool folderExists = std::filesystem::exists(c.folder.Root(), ec);
    if (!folderExists && !dryRun) {
        std::filesystem::create_directories(c.folder.Root(), ec);
        if (ec)
            throw DataError("cannot create data folder " + c.folder.Root().string() + ": " +
                            ec.message());
    }
    LotteryTables tables;
    if (folderExists || !dryRun) {
        RequireReadableFolder(c.folder);
        ThrowIfUnreadable(tables.LoadCalendar(c.folder));
        ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
    }
    // Sample data is moved aside before the import writes, so the plan starts from nothing.
    const bool replaceSample = SampleDataToReplace(c);
    if (replaceSample) tables = TablesWithoutData();

    // A result for a draw past the calendar's end may need the rule's dates.
    const CalendarExceptions exceptions = ReadCalendarExceptionsWarning(c);
    // The planner may be called more than once, and the plan is made twice on a real import: once
    // before the lock and once under it. Each call rewinds the CSV first. --overwrite lets lines
    // replace registered results that differ.
    const auto planFile = [&](const LotteryTables& current) {
        csv.clear();
        csv.seekg(0);
        return PlanImport(kind, csv, current, c.args.Has("--overwrite"), c.today);
    };
    ImportPlan plan = PlanImportOnCalendar(tables, c.today, exceptions, planFile);
    // bad() after planning means a read failure partway through, so the partial plan is not used.
    if (csv.bad()) throw DataError("cannot read " + path + "; nothing written");
    // A non-empty `refused` says why the whole file is refused.
    if (!plan.refused.empty()) throw DataError(path + " is " + plan.refused + "; nothing written");
    // A dry run returns here, before any lock is taken or anything is written.
    if (dryRun) return ImportPreview(c, kind, path, tables, plan);
    // The lock lives in the optional until the command returns, so it also covers ApplyImport.
    // With no usable line no lock is taken, because ReportRejectedLines below throws.
    std::optional<FolderLock> lock;
    if (plan.HasUsableLine()) {
        // From the reading of the files to the last rename no other writer comes
        // between: the plan is made again on the files as they are under the lock.
        lock.emplace(LockDataFolder(c.folder, "cannot write the imported results into " + c.folder.Root().string()));
        // The sample data is moved under the lock, as MoveSampleDataAside requires, and before the
        // reload, so the reloaded tables hold no sample results.
        if (replaceSample) MoveSampleDataAside(c);
        ThrowIfUnreadable(tables.LoadCalendar(c.folder));
        ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
        plan = PlanImportOnCalendar(tables, c.today, exceptions, planFile);
        if (csv.bad()) throw DataError("cannot read " + path + "; nothing written");
    }
    ReportRejectedLines(c, path, plan);
    std::vector<std::string> backups;
    // The names are taken before writing, and only for files that exist now (size of 0 or more). A
    // file the import creates has nothing to back up.
    for (const std::string_view name : {ResultFileName(kind), kTyusenFileName}) {
        if (DataFileSize(c.folder, name) >= 0) backups.push_back(ImportBackupName(kind, name));
    }
    ImportOutcome outcome;
    // ApplyImport returns an error code that is true on failure, and fills `outcome` with what it
    // changed.
    if (const auto error = ApplyImport(c.folder, kind, plan, &outcome)) {
        throw DataError("cannot write the imported results into " + c.folder.Root().string() +
                        ": " + error.message() + "; nothing written");
    }
    c.out << "Imported " << path << " into the " << GameName(kind) << " results in "
          << c.folder.Root().string() << ":\n"
          << "  added:        " << plan.added << '\n'
          << "  overwritten:  " << plan.overwritten << '\n'
          << "  kept:         " << plan.kept << '\n'
          << "  gaps filled:  " << plan.gapsFilled << '\n'
          << "  calendar:     " << Plural(plan.calendarAdded, "date") << " added\n"
          << "  rejected:     " << Plural(plan.rejected, "line")
          << '\n';
    for (const std::string& change : outcome.alsoChanged)
        c.out << "Also changed: " << change << ".\n";
    // The backup folder is named only when something was written. When outcome.written is false,
    // "Nothing changed" is printed instead.
    if (!outcome.written) {
        c.out << "Nothing changed.\n";
    } else if (!backups.empty()) {
        c.out << "The files as they were are kept in "
              << (c.folder.Root() / std::string(kImportBackupFolder)).string() << ": ";
        for (std::size_t i = 0; i < backups.size(); ++i) c.out << (i ? ", " : "") << backups[i];
        c.out << ".\n";
    }
    return kExitOk;
}

// Without a FILE argument the CSV goes to standard output. With one, it is written through
// WriteFileAtomically, and the record count reported is TousenCount.
int ExportCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    RequireResults(c, kind);
    LotteryTables tables;
    ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
    WarnOfCorruptRecords(c, kind, tables);
    const std::string text = ExportCsv(kind, tables);
    if (c.args.Positionals().empty()) {
        c.out << text;
        return kExitOk;
    }
    const std::string path = c.args.Positionals().front();
    if (const auto error = WriteFileAtomically(path, text)) {
        throw DataError("cannot write " + path + ": " + error.message());
    }
    c.out << "Wrote " << Plural(tables.TousenCount, "record") << " of " << GameName(kind)
          << " results to " << path << ".\n";
    return kExitOk;
}

int CheckCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    const auto list = c.args.Value("--numbers");
    if (!list) throw UsageError("command 'check' needs --numbers N[,N...]");
    std::vector<int> numbers;
    for (const std::string& item : SplitNumberList(*list)) {
        // Each item must be 1 to DigitCount digits: in NUMBERS3, "12" is accepted and shown as
        // "012", while "0123" is refused. Four digits at most keeps std::stoi in range. Repeated
        // numbers are kept as given.
        const bool digits =
            !item.empty() && item.size() <= static_cast<std::size_t>(DigitCount(kind)) &&
            std::all_of(item.begin(), item.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
        if (!digits) {
            throw UsageError("--numbers: '" + item + "' is not a " + std::string(GameName(kind)) +
                             " number (0 to " +
                             std::string(static_cast<std::size_t>(DigitCount(kind)), '9') + ")");
        }
        numbers.push_back(std::stoi(item));
    }
    if (numbers.empty()) throw UsageError("--numbers: no number given");

    const int firstGiven = DrawNumberOption(c, "--first", 1);
    const int lastGiven = DrawNumberOption(c, "--last", kMaxDrawNumber);

    RequireResults(c, kind);
    LotteryTables tables;
    ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
    // The range is cut to the registered draws. With 800 results and --first 900, first is 900 and
    // last is 800, and the text output then says "against no draw".
    const int first = std::max(firstGiven, 1);
    const int last = std::min(lastGiven, tables.TousenCount);
    const CheckReport report = CheckNumbers(kind, tables, numbers, first, last);
    WarnOfCorruptRecords(c, kind, report.corrupt, report.firstCorrupt);

    // The hit kind is the name PaidPrizeName gives for what was paid, and the tallies below count
    // by that name.
    auto kindOf = [](const CheckHitRow& row) { return std::string(PaidPrizeName(row.paid)); };
    if (c.args.Has("--json")) {
        c.out << "{\"game\":" << kind << ",\"numbers\":[";
        for (std::size_t i = 0; i < numbers.size(); ++i) c.out << (i ? "," : "") << numbers[i];
        c.out << "],\"first\":" << first << ",\"last\":" << last << ",\"draws\":" << report.draws
              << ",\"won\":" << report.won << ",\"cost\":" << report.cost << ",\"hits\":[";
        for (std::size_t i = 0; i < report.hits.size(); ++i) {
            const CheckHitRow& row = report.hits[i];
            c.out << (i ? "," : "") << "{\"draw\":" << row.draw << ",\"date\":\""
                  << FormatOleDate(row.date, '-') << "\",\"winning\":" << row.winning
                  << ",\"played\":" << row.played << ",\"kind\":\"" << kindOf(row)
                  << "\",\"prize\":" << row.prize << '}';
        }
        c.out << "]}\n";
        return kExitOk;
    }

    c.out << GameName(kind) << ": ";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        c.out << (i ? ", " : "") << Padded(numbers[i], kind);
    if (first > last) {
        c.out << " against no draw (the results run from draw 1 to " << tables.TousenCount << ")\n";
    } else {
        c.out << " against draws " << first << " to " << last << " (" << report.draws
              << " with a result)\n";
    }
    int straight = 0, box = 0, mini = 0;
    if (!report.hits.empty()) {
        char line[160];
        std::snprintf(line, sizeof line, "%6s  %-10s  %-7s  %-6s  %-8s  %11s\n", "Draw", "Date",
                      "Winning", "Played", "Hit", "Prize");
        c.out << line;
    }
    for (const CheckHitRow& row : report.hits) {
        const std::string kindName = kindOf(row);
        straight += kindName == "straight";
        box += kindName == "box";
        mini += kindName == "mini";
        char line[200];
        std::snprintf(line, sizeof line, "%6d  %-10s  %-7s  %-6s  %-8s  %11s\n", row.draw,
                      FormatOleDate(row.date).c_str(), Padded(row.winning, kind).c_str(),
                      Padded(row.played, kind).c_str(), kindName.c_str(), Yen(row.prize).c_str());
        c.out << line;
    }
    if (report.hits.empty()) {
        c.out << "No hits.\n";
    } else {
        c.out << Plural(static_cast<long long>(report.hits.size()), "hit") << ": " << straight
              << " straight, " << box << " box";
        // Mini hits are printed only for NUMBERS3.
        if (IsNumbers3(kind)) c.out << ", " << mini << " mini";
        c.out << ".\n";
    }
    // Only a positive balance gets a "+"; Yen already writes the "-" of a loss, for example
    // "-200".
    const long long balance = report.won - report.cost;
    c.out << "Won " << Yen(report.won) << " yen; cost " << Yen(report.cost) << " yen (200 yen x "
          << Plural(static_cast<long long>(numbers.size()), "number") << " x "
          << Plural(report.draws, "draw") << "); balance " << (balance > 0 ? "+" : "")
          << Yen(balance) << " yen.\n";
    return kExitOk;
}

int PastCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    const std::string method = MethodOption(c.args, kind);
    // Uses the same report as backtest, through PastPredictionsReport.
    return PastPredictionsReport(c, kind, method, LastDrawsOption(c.args), c.args.Has("--json"));
}

int LastDrawsOption(const CliArguments& args) {
    const long long lastN = args.Integer("--last").value_or(50);
    // Values below 1 are wrong usage. Larger values are capped at kMaxDrawNumber, which also keeps
    // the cast to int in range.
    if (lastN < 1) throw UsageError("--last must be a number of draws from 1 up");
    return static_cast<int>(std::min<long long>(lastN, kMaxDrawNumber));
}

int PastPredictionsReport(const CliContext& c, GameKind kind, const std::string& methodName,
                          int lastN, bool json) {
    const int method = MethodNumber(methodName);
    RequireResults(c, kind);
    LotteryTables tables;
    ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
    WarnOfCorruptRecords(c, kind, tables);
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    const PastPredictionReport report = RunPastPredictions(engine, tables, kind, method, lastN);
    // With no rows, first and last are 0 in both the JSON and the text output.
    const int first = report.rows.empty() ? 0 : report.rows.front().draw;
    const int last = report.rows.empty() ? 0 : report.rows.back().draw;
    const bool three = IsNumbers3(kind);

    if (json) {
        c.out << "{\"game\":" << kind << ",\"method\":\"" << methodName << "\",\"first\":" << first
              << ",\"last\":" << last << ",\"tested\":" << report.tested
              << ",\"withResult\":" << report.withResult
              << ",\"straightDraws\":" << report.straightDraws
              << ",\"boxDraws\":" << report.boxDraws << ",\"miniDraws\":" << report.miniDraws
              << ",\"chanceStraight\":" << JsonNumber(report.chanceStraight)
              << ",\"chanceBox\":" << JsonNumber(report.chanceBox)
              << ",\"chanceMini\":" << JsonNumber(report.chanceMini)
              << ",\"intervalStraight\":" << JsonInterval(report.straightDraws, report.withResult)
              << ",\"intervalBox\":" << JsonInterval(report.boxDraws, report.withResult)
              << ",\"intervalMini\":" << (three ? JsonInterval(report.miniDraws, report.withResult) : "null")
              << ",\"rows\":[";
        for (std::size_t i = 0; i < report.rows.size(); ++i) {
            const PastPredictionRow& row = report.rows[i];
            c.out << (i ? "," : "") << "{\"draw\":" << row.draw << ",\"winning\":" << row.winning
                  << ",\"numbers\":[";
            for (std::size_t k = 0; k < row.numbers.size(); ++k)
                c.out << (k ? "," : "") << row.numbers[k];
            c.out << "],\"straight\":" << Bool(row.straight) << ",\"box\":" << Bool(row.box)
                  << ",\"mini\":" << Bool(row.mini) << '}';
        }
        c.out << "]}\n";
        return kExitOk;
    }

    // NUMBERS4 always shows "straight". For NUMBERS3 the label follows the method: box proposals
    // with no repeated digit, or only repeated digits for zorome.
    const char* label = !three                    ? "straight"
                        : method == kMethodBox    ? "box, no repeated digit"
                        : method == kMethodZorome ? "box, repeated digit only"
                                                  : "straight and mini";
    c.out << GameName(kind) << " past predictions (" << label << "): ";
    // With nothing tested, the table and the rates are left out.
    if (report.tested == 0) {
        c.out << "no registered result to test.\n";
        return kExitOk;
    }
    c.out << "the last " << Plural(report.tested, "draw") << ", " << first << " to " << last << ", "
          << report.withResult << " with a result.\n";
    const int width = DigitCount(kind);
    // Ten proposals, each DigitCount digits wide with a space between: 10*(4+1)-1 = 49 columns for
    // NUMBERS4.
    const int numbersWidth = 10 * (width + 1) - 1;
    char line[200];
    std::snprintf(line, sizeof line, "%6s  %-*s  %-*s  %s\n", "Draw", width, "Win", numbersWidth,
                  "Proposed", "Hits");
    c.out << line;
    for (const PastPredictionRow& row : report.rows) {
        std::string numbers;
        for (const int n : row.numbers) numbers += (numbers.empty() ? "" : " ") + Padded(n, kind);
        std::string hits;
        if (row.straight) hits += " straight";
        if (row.box) hits += " box";
        if (row.mini) hits += " mini";
        // A negative winning number means the draw has no result and shows as "-". Adding 1 to the
        // pointer skips the leading space of the first hit name.
        std::snprintf(line, sizeof line, "%6d  %-*s  %s  %s\n", row.draw, width,
                      row.winning < 0 ? "-" : Padded(row.winning, kind).c_str(), numbers.c_str(),
                      hits.empty() ? "-" : hits.c_str() + 1);
        c.out << line;
    }
    c.out << "  straight: " << Rate(report.straightDraws, report.chanceStraight, report.withResult)
          << '\n';
    c.out << "  box:      " << Rate(report.boxDraws, report.chanceBox, report.withResult) << '\n';
    if (three)
        c.out << "  mini:     " << Rate(report.miniDraws, report.chanceMini, report.withResult)
              << '\n';
    // Each kind is compared with chance over the draws with a result; mini is compared only for
    // NUMBERS3. An empty sentence from ChanceSentence prints nothing.
    std::vector<KindAgainstChance> kinds = {
        {"straight", CompareWithChance(report.straightDraws, report.chanceStraight, report.withResult)},
        {"box", CompareWithChance(report.boxDraws, report.chanceBox, report.withResult)}};
    if (three) kinds.push_back({"mini", CompareWithChance(report.miniDraws, report.chanceMini, report.withResult)});
    const std::string sentence = ChanceSentence(kinds);
    if (!sentence.empty()) c.out << sentence << '\n';
    return kExitOk;
}

}  // namespace digitrove::cli
