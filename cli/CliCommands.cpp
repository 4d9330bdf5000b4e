/*
 * Holds the command-line entry point and the helpers the commands share. Run builds the parser's
 * command specs from a static table and parses the arguments. It answers --help and --version,
 * resolves today and the data folder into a CliContext, and then calls the matching command
 * function. UsageError and DataError thrown anywhere below are caught in Run and turned into a
 * message and exit status 2 or 1. The helpers read --game and --method, check that the folder and
 * its files can be read, take the folder lock, warn of corrupt records, and guard or move sample
 * data.
 */
#include "CliCommands.h"

#include "NumberCheck.h"

#include <dirent.h>

#include <cstring>
#include <functional>
#include <ostream>

#include "OleDate.h"
#include "SampleHistory.h"

namespace digitrove::cli {
namespace {

// A raw string literal, printed unchanged by Run for --help.
const char kUsage[] = R"(Usage: digitrove-cli [--data-dir DIR] [--today YYYY-MM-DD] COMMAND [OPTIONS]

Headless companion of Digitrove for NUMBERS3 and NUMBERS4 results.

Global options (before or after the command):
  --data-dir DIR         folder of the data files (default:
                         $XDG_DATA_HOME/digitrove, i.e. ~/.local/share/digitrove;
                         the program's folder when it already holds data files)
  --today YYYY-MM-DD     the date that stands for today (default: the local date)
  --help                 show this help and exit
  --version              show the version and exit

Commands:
  next-draw                      the next draw's number and date (the calendar
                                 goes on by rule, see `calendar`)
  results --game 3|4 [--csv]     every result of a game in draw order
  sample-data [DIR] [--seed N] [--if-empty | --force]
                                 write a generated sample history (made-up
                                 results, not real ones) into DIR (default: the
                                 data folder); a folder that already holds data
                                 is refused, left alone with --if-empty, or
                                 replaced with --force (the old files are kept
                                 in Import_Backup)
  predict --game 3|4 [--method straight|box|zorome] [--target N] [--json]
                                 ten proposed numbers for draw N (default: the
                                 next draw); NUMBERS4 has one method
  stats --game 3|4 --kind digits|zorome|linkage|pairs --first A --last B [--json]
                                 statistics of draws A to B
  stats --game 3|4 --kind overdue|sums|patterns|uniformity [--first A]
        [--last B] [--json]      over the registered draws A to B (default:
                                 all): draws since each digit last came at each
                                 place (-1 not at all), how many draws have each
                                 digit sum, odd/even and high/low patterns by
                                 place, or a chi-square test of each place's
                                 digits against equal chances (9 degrees of
                                 freedom, p-value)
  find --game 3|4 --number N [--box] [--first A] [--last B] [--json]
                                 every registered draw A to B (default: all)
                                 whose winning number is N (with --box: N in any
                                 order), then the draw it last came in and how
                                 many draws ago; N with * or ? at free places
                                 (all places given, at least one a digit, such
                                 as 1*3* for NUMBERS4) matches its digits at
                                 their places only ("pair"), without --box
  generate --game 3|4 [--from all|proposals] [--method M] [--sum A-B] [--odd-even P] [--high-low P] [--no-repeat] [--contains DIGITS] [--not-last N] [--orders] [--json]
                                 a set of numbers, ascending: every number of
                                 the game, or the ten proposals for the next
                                 draw (as predict gives them, by --method
                                 straight|box|zorome); --orders adds
                                 every order of each one's digits; then only
                                 those whose digit sum is A to B, whose places
                                 (from the highest) follow P: O odd / E even,
                                 H 5-9 / L 0-4, ? any (e.g. OE?), without a
                                 digit twice, holding DIGITS (11: two 1s), and
                                 not one of the last N winning numbers
  backtest --game 3|4 [--out FILE] [--last N]
                                 predict every past draw (NUMBERS3 by the box
                                 method with a repeated digit, NUMBERS4 by its
                                 method), write the hits to the report (default:
                                 YOSO_RESULT.dat or YOSO_RESULT4.dat in the data
                                 folder) and compare them with what ten random
                                 numbers would hit; then that method's proposals
                                 for the last N draws (default 50) beside their
                                 results, as `past` shows them
  import [--game 3|4] FILE [--overwrite] [--dry-run] [--replace-sample]
                                 read results text: comma- or tab-separated,
                                 UTF-8 or code page 932, columns found by their
                                 header (回号/回別, 抽せん日, 当せん番号, ストレート,
                                 ..., or draw, date, number, straight, box,
                                 set_straight, set_box, mini; others passed
                                 over), else in that order; dates such as
                                 2026/12/18, 2026年12月18日, 令和8年12月18日 or
                                 R8.12.18, prizes such as 90,000円 or 該当なし.
                                 The game may be left out when the winning
                                 numbers tell it (3 or 4 digits). Keeps
                                 registered draws unless --overwrite, reports
                                 every rejected line, backs the files up into
                                 Import_Backup; a history may begin at any draw
                                 (the draws before it get no date). --dry-run
                                 shows what would change and writes nothing.
                                 Into a folder of sample data only with
                                 --replace-sample, which moves it into
                                 Sample_Backup first
  export --game 3|4 [FILE]       every result as that text (as results --csv),
                                 to FILE or standard output
  check --game 3|4 --numbers N[,N...] [--first A] [--last B] [--json]
                                 your numbers (separated by commas or blanks)
                                 against draws A to B (default: all): every hit
                                 with the one prize it is paid, then the
                                 winnings against the cost (200 yen a number a
                                 draw)
  past --game 3|4 [--method straight|box|zorome] [--last N] [--json]
                                 the proposals for each of the last N draws up
                                 to the last result (default 50), each made
                                 from the draws before it, against the winning
                                 numbers and what ten random numbers would hit
  tickets add --game 3|4 --number N --type TYPE --draw K [--count C]
  tickets add --game 3|4 --number N --type TYPE --first A --last B [--count C]
                                 record a ticket in the data folder's
                                 tickets.csv and print its id: TYPE straight,
                                 box, set or mini (NUMBERS3 only; no box or
                                 set on 777 or 7777), C plays a draw (default
                                 1, 200 yen each), a run of at most 1000 draws
  tickets list [--json] | tickets remove ID
                                 the recorded tickets; remove one by its id
  tickets check [--json]         every ticket on each of its draws against the
                                 results: the prize won (pending while a draw
                                 has no result, not counted as spent), then
                                 spent, won and balance by month and overall
  tickets export FILE | tickets import FILE
                                 the tickets as CSV (id,game,first,last,
                                 number,type,count); an import adds them under
                                 new ids and refuses the whole file when a line
                                 is bad

  config get KEY | config set KEY VALUE
                                 read or change a setting of the per-user
                                 settings file ($XDG_CONFIG_HOME/digitrove/
                                 digitrove.conf, shared with digitrove):
                                 server (the download server's address,
                                 http:// or https://, host, optional port and
                                 path; "" for none) or sounds (true or false)
  download [--replace-sample]    refresh the calendar, both result files and
                                 the news from the download server
                                 (TROVEDOWN_URL, else the setting server); the
                                 files are backed up into TroveData_Backup and
                                 put back when any file fails. Into a folder of
                                 sample data only with --replace-sample, which
                                 moves it into Sample_Backup once every file
                                 has come
  calendar --until YYYY-MM-DD    extend the draw calendar up to that date: a
                                 draw Monday to Friday, none from Dec 31 to
                                 Jan 3, except the days listed in the data
                                 folder's calendar-exceptions.txt ("-DATE" no
                                 draw, "+DATE" extra draw); past dates never
                                 change. Other commands extend it in memory to
                                 60 days past today without writing
  publish DIR [--news TEXT]      write what a download server serves into DIR:
                                 tousen.dat, tousen4.dat, tyusen.dat (copies of
                                 the data files) and news.txt (serial one more
                                 than the one in DIR, TEXT or a line with the
                                 date and the last draws)

The proposals are deterministic statistics of past draws; they cannot foresee a
random draw.

Exit status: 0 success, 1 data that cannot be read or written, 2 wrong usage.
)";

// Pairs what the parser needs to know about a command with the function that runs it.
struct CommandEntry {
    CommandSpec definition;
    std::function<int(const CliContext&)> run;
};

// Built once, on first use, as a function-local static. Each entry lists the command's value
// options, its flags and its positional limit. For example, tickets allows 2 for "remove ID",
// config allows 3 for "set KEY VALUE", and publish allows 1 for DIR. The global options are not
// listed here; Run adds them.
const std::vector<CommandEntry>& Commands() {
    static const std::vector<CommandEntry> commands = {
        {{"next-draw", {}, {}, 0}, NextDrawCommand},
        {{"results", {"--game"}, {"--csv"}, 0}, ResultsCommand},
        {{"sample-data", {"--seed"}, {"--if-empty", "--force"}, 1}, SampleDataCommand},
        {{"predict", {"--game", "--method", "--target"}, {"--json"}, 0}, PredictCommand},
        {{"stats", {"--game", "--kind", "--first", "--last"}, {"--json"}, 0}, StatsCommand},
        {{"find", {"--game", "--number", "--first", "--last"}, {"--box", "--json"}, 0}, FindCommand},
        {{"backtest", {"--game", "--out", "--last"}, {}, 0}, BackTestCommand},
        {{"generate", {"--game", "--from", "--method", "--sum", "--odd-even", "--high-low", "--contains", "--not-last"},
          {"--no-repeat", "--orders", "--json"}, 0},
         GenerateCommand},
        {{"import", {"--game"}, {"--overwrite", "--dry-run", "--replace-sample"}, 1}, ImportCommand},
        {{"export", {"--game"}, {}, 1}, ExportCommand},
        {{"check", {"--game", "--numbers", "--first", "--last"}, {"--json"}, 0}, CheckCommand},
        {{"past", {"--game", "--method", "--last"}, {"--json"}, 0}, PastCommand},
        {{"tickets", {"--game", "--number", "--type", "--draw", "--first", "--last", "--count"}, {"--json"}, 2},
         TicketsCommand},
        {{"config", {}, {}, 3}, ConfigCommand},
        {{"download", {}, {"--replace-sample"}, 0}, DownloadCommand},
        {{"calendar", {"--until"}, {}, 0}, CalendarCommand},
        {{"publish", {"--news"}, {}, 1}, PublishCommand},
    };
    return commands;
}

}  // namespace

// Only the exact texts "3" and "4" are accepted, so "03" is refused. When --game is absent and not
// required, NUMBERS3 is used.
GameKind GameOption(const CliArguments& args, bool required) {
    const auto game = args.Value("--game");
    if (!game) {
        if (required) throw UsageError("command '" + args.Command() + "' needs --game 3 or --game 4");
        return kNumbers3;
    }
    if (*game == "3") return kNumbers3;
    if (*game == "4") return kNumbers4;
    throw UsageError("--game must be 3 or 4, not '" + *game + "'");
}

// Defaults to straight. Any method other than straight is refused for NUMBERS4, so "--game 4
// --method box" is wrong usage.
std::string MethodOption(const CliArguments& args, GameKind kind) {
    const std::string method = args.Value("--method").value_or("straight");
    if (method != "straight" && method != "box" && method != "zorome") {
        throw UsageError("--method must be straight, box or zorome, not '" + method + "'");
    }
    if (!IsNumbers3(kind) && method != "straight") {
        throw UsageError("--method " + method + " is a NUMBERS3 method; NUMBERS4 has one method");
    }
    return method;
}

// The error_code form of status does not throw, and a missing path gives a status for which exists
// is false. The folder is opened and closed straight away only to find out whether it can be read,
// and errno then names the reason.
void RequireReadableFolder(const DataFolder& folder) {
    const std::string path = folder.Root().string();
    std::error_code ec;
    const auto status = std::filesystem::status(folder.Root(), ec);
    if (!std::filesystem::exists(status)) {
        throw DataError("data folder " + path + " does not exist");
    }
    if (!std::filesystem::is_directory(status)) {
        throw DataError("data folder " + path + " is not a folder");
    }
    DIR* dir = ::opendir(folder.Root().c_str());
    if (!dir) throw DataError("cannot read data folder " + path + ": " + std::strerror(errno));
    ::closedir(dir);
}

// An in-use lock gets its own message, separate from other lock failures. The lock is returned so
// the caller keeps it for as long as it needs.
FolderLock LockDataFolder(const DataFolder& folder, const std::string& cannotWrite) {
    FolderLock lock(folder.Root());
    if (lock.Error() == FolderInUse()) {
        throw DataError("data folder " + folder.Root().string() +
                        " is in use by another program (digitrove or digitrove-cli); nothing written");
    }
    if (!lock.Held()) {
        throw DataError(cannotWrite + ": " + lock.Error().message() + "; nothing written");
    }
    return lock;
}

// The folder is checked first, so a missing folder is reported as such and not as a missing file.
// A negative size is then taken to mean the file does not exist.
void RequireDataFile(const DataFolder& folder, std::string_view name, const std::string& what) {
    RequireReadableFolder(folder);
    ThrowIfUnreadable(CheckDataFile(folder, name));
    if (DataFileSize(folder, name) < 0) {
        throw DataError("no " + what + " in " + folder.Root().string() + " (" + std::string(name) +
                        " is missing)");
    }
}

// A count of zero or less prints nothing. The wording switches between "1 corrupt record" and, for
// example, "3 corrupt records".
void WarnOfCorruptRecords(const CliContext& c, GameKind kind, int count, int firstDraw) {
    if (count <= 0) return;
    c.err << "warning: " << ResultFileName(kind) << ": "
          << (count == 1 ? "1 corrupt record" : std::to_string(count) + " corrupt records")
          << " left out (first: draw " << firstDraw
          << "; a winning number out of range, a draw number not its slot's or a negative prize)\n";
}

void WarnOfCorruptRecords(const CliContext& c, GameKind kind, const LotteryTables& tables) {
    const CorruptCount corrupt = CountCorruptRecords(kind, tables);
    WarnOfCorruptRecords(c, kind, corrupt.records, corrupt.firstDraw);
}

void ThrowIfUnreadable(const DataFileError& error) {
    if (error) throw DataError(error.Describe());
}

// The note goes to the error stream, so it stays out of results written to the output stream.
void NoteSampleData(const CliContext& c) {
    if (!IsSampleFolder(c.folder)) return;
    c.err << "note: " << c.folder.Root().string()
          << " holds generated sample data (made-up results, not real ones); import real results "
             "with 'digitrove-cli import --replace-sample' or 'digitrove-cli download --replace-sample'\n";
}

// Returns false for a folder without sample data. For a sample folder it returns true only with
// --replace-sample and otherwise throws, so it never returns false for one.
bool SampleDataToReplace(const CliContext& c) {
    if (!IsSampleFolder(c.folder)) return false;
    if (c.args.Has("--replace-sample")) return true;
    throw UsageError("data folder " + c.folder.Root().string() +
                     " holds generated sample data; nothing written (add --replace-sample to move it into " +
                     (c.folder.Root() / std::string(kSampleBackupFolder)).string() +
                     " and start the history from the real results)");
}

// A failed move becomes a DataError that names the backup folder. The confirmation is printed only
// after the move succeeded.
void MoveSampleDataAside(const CliContext& c) {
    const std::string backup = (c.folder.Root() / std::string(kSampleBackupFolder)).string();
    if (const auto ec = ReplaceSampleData(c.folder)) {
        throw DataError("cannot move the sample data into " + backup + ": " + ec.message());
    }
    c.out << "The sample data are kept in " << backup << ".\n";
}

// Only UsageError and DataError are caught here; any other exception leaves Run.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        std::vector<CommandSpec> definitions;
        for (const auto& entry : Commands()) definitions.push_back(entry.definition);
        // --data-dir and --today take values anywhere on the line; --help and --version are flags.
        const CliArguments parsed(args, definitions, {"--data-dir", "--today"}, {"--help", "--version"});

        // Help is checked before version and before the command, so "--help" works alone, and with
        // both flags given the help wins.
        if (parsed.Has("--help")) {
            out << kUsage;
            return kExitOk;
        }
        if (parsed.Has("--version")) {
            out << "digitrove-cli " << DIGITROVE_VERSION << '\n';
            return kExitOk;
        }
        // The command is empty when the line holds only options.
        if (parsed.Command().empty()) throw UsageError("no command given");

        double today = LocalToday();
        if (const auto text = parsed.Value("--today")) {
            const auto date = ParseDate(*text);
            if (!date) throw UsageError("--today needs a real date as YYYY-MM-DD, not '" + *text + "'");
            today = *date;
        }
        const auto dataDir = parsed.Value("--data-dir");
        // "--data-dir=" with nothing after it is refused, not taken as the current folder.
        if (dataDir && dataDir->empty()) throw UsageError("--data-dir needs a folder");
        // Whether --data-dir was given is kept in the context next to the folder itself.
        const CliContext context{DataFolder(dataDir ? std::filesystem::path(*dataDir)
                                                    : DefaultDataFolder(ProgramFolder())),
                                 today, dataDir.has_value(), parsed, out, err};
        // Every command but these reads the data folder.
        if (parsed.Command() != "sample-data" && parsed.Command() != "config") NoteSampleData(context);
        for (const auto& entry : Commands()) {
            if (entry.definition.name == parsed.Command()) return entry.run(context);
        }
        throw UsageError("unknown command '" + parsed.Command() + "'");
    } catch (const UsageError& e) {
        err << "digitrove-cli: " << e.what() << "\nTry 'digitrove-cli --help'.\n";
        return kExitUsage;
    } catch (const DataError& e) {
        err << "digitrove-cli: " << e.what() << '\n';
        return kExitDataError;
    }
}

// Writes the magnitude's digits with a comma before every group of three counted from the right,
// and a minus sign first for negatives. For 1234567 there are 7 digits, so commas come before i=1
// and i=4, giving "1,234,567"; -1500 gives "-1,500".
std::string Yen(long long value) {
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

}  // namespace digitrove::cli
