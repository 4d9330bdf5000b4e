#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "CliArguments.h"
#include "DataFolder.h"
#include "DrawCalendar.h"
#include "FolderLock.h"
#include "GameKind.h"
#include "LotteryFiles.h"
#include "LotteryTables.h"

namespace digitrove::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitDataError = 1;
inline constexpr int kExitUsage = 2;

// What every command gets: the resolved data folder, the day that stands for
// today, the parsed arguments and the output streams.
struct CliContext {
    DataFolder folder;
    double today = 0;
    bool dataDirGiven = false;
    const CliArguments& args;
    std::ostream& out;
    std::ostream& err;
};

// Runs the headless tool on the arguments (without the program name) and
// returns the exit status.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Commands on the data files.
int NextDrawCommand(const CliContext& context);
int ResultsCommand(const CliContext& context);
int SampleDataCommand(const CliContext& context);

// Commands that bring results in and out as comma-separated text, and check
// the player's own numbers and past proposals against the results.
int ImportCommand(const CliContext& context);
int ExportCommand(const CliContext& context);
int CheckCommand(const CliContext& context);
int PastCommand(const CliContext& context);
// The player's ticket book: add, list, remove, check, export, import.
int TicketsCommand(const CliContext& context);

// The per-user settings, and the download of the data files from a server.
int ConfigCommand(const CliContext& context);
int DownloadCommand(const CliContext& context);
// Extends the draw calendar file by rule; writes what a download server serves.
int CalendarCommand(const CliContext& context);
int PublishCommand(const CliContext& context);

// Commands on the statistics and prediction engine.
int PredictCommand(const CliContext& context);
int StatsCommand(const CliContext& context);
int FindCommand(const CliContext& context);
int BackTestCommand(const CliContext& context);
int GenerateCommand(const CliContext& context);

// Loads the results of a game at file size after checking that they can be
// read, warning of corrupt records.
void LoadGame(const CliContext& context, LotteryTables& tables, GameKind kind);
// The ten proposals of `method` for the draw `predict` proposes for (its
// default target) on the loaded results, which `tables` must hold.
std::array<int, 10> NextDrawProposals(const CliContext& context, LotteryTables& tables, GameKind kind,
                                      const std::string& method);

// The proposals of `method` (a name MethodOption gives) for each of the last
// `lastN` draws against the results, as `past` prints them; `backtest` prints
// it too, for the method it tests.
int PastPredictionsReport(const CliContext& context, GameKind kind, const std::string& method,
                          int lastN, bool json);

// Shared by the commands.
GameKind GameOption(const CliArguments& args, bool required = true);
// The prediction method of --method (default "straight"); NUMBERS4 has only
// that one, so "box" and "zorome" are wrong usage there.
std::string MethodOption(const CliArguments& args, GameKind kind);
// The number of draws of --last (default 50), from 1 up.
int LastDrawsOption(const CliArguments& args);
void RequireReadableFolder(const DataFolder& folder);
// Takes the lock of the folder for a command that writes into it, for as long
// as the result lives. When another writer holds it past the short wait, a
// DataError says that the folder is in use and nothing was written; any other
// failure to lock is told after `cannotWrite`.
FolderLock LockDataFolder(const DataFolder& folder, const std::string& cannotWrite);
// Throws when the folder or the data file `name` cannot be read, or when the
// file is missing (`what` names what it holds: "NUMBERS3 results").
void RequireDataFile(const DataFolder& folder, std::string_view name, const std::string& what);
// Warns on the error stream, once, of corrupt records (`count` of them, the
// first at `firstDraw`) in the results of `kind`.
void WarnOfCorruptRecords(const CliContext& c, GameKind kind, int count, int firstDraw);
// The same for every record of the loaded results.
void WarnOfCorruptRecords(const CliContext& c, GameKind kind, const LotteryTables& tables);
// Loads the draw calendar and extends it in memory (never in the file) by rule
// to kCalendarDaysAhead days past today, warning of malformed lines of the
// exceptions file.
void LoadCalendarAhead(const CliContext& c, LotteryTables& tables);
// The exceptions of the data folder, each malformed line warned about.
CalendarExceptions ReadCalendarExceptionsWarning(const CliContext& c);
// Throws the DataError of a data file that a load could not read.
void ThrowIfUnreadable(const DataFileError& error);

// An amount of yen with thousands separated by commas: "1,320,400", "-200".
std::string Yen(long long value);

// Says on the error stream that the data folder holds generated sample data
// (made-up results), when it does; Run calls it once for each command that
// reads the folder.
void NoteSampleData(const CliContext& c);
// For a command that brings real results into the data folder (import,
// download): false when the folder holds no sample data; true when it does and
// --replace-sample was given, so the caller moves it aside under its lock with
// MoveSampleDataAside (download: SetSampleDataAsideAfterDownload, once every
// file has come); otherwise a UsageError that asks for --replace-sample.
bool SampleDataToReplace(const CliContext& c);
// Moves the sample data into Sample_Backup (ReplaceSampleData) and says so;
// a DataError when it cannot. The caller holds the folder's lock.
void MoveSampleDataAside(const CliContext& c);

}  // namespace digitrove::cli
