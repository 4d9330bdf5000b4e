#include <algorithm>
#include <climits>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "BackTest.h"
#include "CliCommands.h"
#include "LotteryFiles.h"
#include "OleDate.h"
#include "PredictionEngine.h"
#include "StatsEngine.h"

namespace digitrove::cli {
namespace {

const char* const kPlaceNames[] = {"all", "thousands", "hundreds", "tens", "ones"};

std::string Padded(int number, GameKind kind) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", DigitCount(kind), number);
    return text;
}

template <typename Range>
std::string JsonArray(const Range& values, std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += ',';
        text += std::to_string(values[i]);
    }
    return text + "]";
}

std::string JsonTable(const DigitTable& table) {
    std::string text = "[";
    for (int s = 0; s < kPlaces; ++s) {
        if (s) text += ',';
        text += JsonArray(table[s], 10);
    }
    return text + "]";
}

// Draw numbers given on the command line, kept well inside int so that the
// engine's window arithmetic cannot overflow.
int DrawOption(const CliContext& c, const std::string& option, long long fallback) {
    const long long value = c.args.Integer(option).value_or(fallback);
    constexpr long long kLimit = 1'000'000'000;
    return static_cast<int>(std::clamp(value, -kLimit, kLimit));
}

// Loads the results of a game at file size after checking that they can be read.
void LoadGame(const CliContext& c, LotteryTables& tables, GameKind kind) {
    RequireDataFile(c.folder, ResultFileName(kind), std::string(GameName(kind)) + " results");
    ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
    WarnOfCorruptRecords(c, kind, tables);
}

}  // namespace

int PredictCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    const std::string method = MethodOption(c.args, kind);
    if (c.args.Value("--target") && c.args.Integer("--target") < 1) {
        throw UsageError("--target must be a draw number from 1 up");
    }

    LotteryTables tables;
    LoadGame(c, tables, kind);
    LoadCalendarAhead(c, tables);
    int target = 0;
    if (c.args.Value("--target")) {
        target = DrawOption(c, "--target", 1);
    } else {
        // Today's draw gives way to the following one once its result is in.
        target = FindTargetDraw(tables, c.today);
        if (target == 0) {
            const int passed = FindNextDraw(tables.TyusenDates, tables.TyusenCount, c.today);
            target = tables.TousenCount + 1;
            c.err << "note: the calendar has no draw ";
            if (passed == 0) {
                c.err << "on or after " << FormatOleDate(c.today);
            } else {
                c.err << "after today's draw " << passed << ", whose result is registered";
            }
            c.err << "; predicting draw " << target << ", the one after the last result\n";
        }
    }
    tables.NextDrawIndex = target;

    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    YosoNumbers numbers{};
    if (!IsNumbers3(kind)) {
        engine.PredictNumbers4(target, numbers);
    } else if (method == "straight") {
        engine.PredictStraightMini(target, numbers);
    } else {
        engine.PredictBox(target, method == "zorome", numbers);
    }

    if (c.args.Has("--json")) {
        c.out << "{\"game\":" << kind << ",\"method\":\"" << method << "\",\"target\":" << target
              << ",\"numbers\":" << JsonArray(numbers, 10)
              << ",\"scores\":" << JsonTable(engine.YosoScoreTable) << "}\n";
    } else {
        for (const int n : numbers) c.out << Padded(n, kind) << '\n';
    }
    return kExitOk;
}

int StatsCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    const auto statKind = c.args.Value("--kind");
    if (!statKind) throw UsageError("command 'stats' needs --kind digits|zorome|linkage|pairs");
    if (*statKind != "digits" && *statKind != "zorome" && *statKind != "linkage" && *statKind != "pairs") {
        throw UsageError("--kind must be digits, zorome, linkage or pairs, not '" + *statKind + "'");
    }
    if (!c.args.Value("--first") || !c.args.Value("--last")) {
        throw UsageError("command 'stats' needs --first A and --last B");
    }
    const int first = DrawOption(c, "--first", 1);
    const int last = DrawOption(c, "--last", 1);

    LotteryTables tables;
    LoadGame(c, tables, kind);
    StatsEngine stats(tables);
    stats.ClearDigitCounts();
    const bool json = c.args.Has("--json");
    if (*statKind == "pairs") {
        stats.CountKumi(first, last, kind);
        if (json) {
            c.out << "{\"counts\":" << JsonArray(stats.KumiCountTable, 100)
                  << ",\"codes\":" << JsonArray(stats.KumiCodeTable, 100) << "}\n";
            return kExitOk;
        }
        c.out << "Digit pairs of draws " << first << " to " << last << ", most frequent first:\n";
        for (int r = 0; r < 100 && stats.KumiCountTable[r] > 0; ++r) {
            char line[64];
            std::snprintf(line, sizeof line, "%3d.  %d-%d  %d\n", r + 1, stats.KumiCodeTable[r] / 10,
                          stats.KumiCodeTable[r] % 10, stats.KumiCountTable[r]);
            c.out << line;
        }
        return kExitOk;
    }

    if (*statKind == "digits") stats.CountDigitsByPosition(first, last, kind);
    if (*statKind == "zorome") stats.CountZorome(first, last, kind);
    if (*statKind == "linkage") stats.CountTateRendo(first, last, kind);
    const DigitTable& t = stats.DigitCountTable;
    if (json) {
        c.out << "{\"table\":" << JsonTable(t) << "}\n";
        return kExitOk;
    }
    char line[160];
    if (*statKind == "digits") {
        c.out << "Digits of draws " << first << " to " << last << " by place:\n";
        std::snprintf(line, sizeof line, "%-10s", "");
        c.out << line;
        for (int d = 0; d <= 9; ++d) {
            std::snprintf(line, sizeof line, "%7d", d);
            c.out << line;
        }
        c.out << '\n';
        for (int s = 0; s < kPlaces; ++s) {
            if (s == 1 && IsNumbers3(kind)) continue;
            std::snprintf(line, sizeof line, "%-10s", kPlaceNames[s]);
            c.out << line;
            for (int d = 0; d <= 9; ++d) {
                std::snprintf(line, sizeof line, "%7d", t[s][d]);
                c.out << line;
            }
            c.out << '\n';
        }
        return kExitOk;
    }
    const bool zorome = *statKind == "zorome";
    if (zorome) {
        c.out << "Repeated digits in draws " << first << " to " << last << ":\n"
              << "  all digits different: " << t[0][0] << "\n  a digit twice:        " << t[0][1]
              << "\n  a digit three times:  " << t[0][2] << '\n';
        if (!IsNumbers3(kind)) c.out << "  all four the same:    " << t[0][3] << '\n';
        c.out << "Draws in which each digit occurs more than once:\n";
    } else {
        c.out << "Linkage between consecutive draws " << first << " to " << last << ":\n"
              << "  pairs without a digit carried over: " << t[0][0]
              << "\n  pairs with a digit carried over:    " << t[0][1]
              << "\nPairs in which each digit is carried over:\n";
    }
    for (int d = 0; d <= 9; ++d) {
        std::snprintf(line, sizeof line, "  %d: %d\n", d, t[4][d]);
        c.out << line;
    }
    return kExitOk;
}

int BackTestCommand(const CliContext& c) {
    // Every option is read before anything is written.
    const GameKind kind = GameOption(c.args);
    const int lastN = LastDrawsOption(c.args);
    LotteryTables tables;
    LoadGame(c, tables, kind);
    RequireDataFile(c.folder, kTyusenFileName, "draw calendar");
    ThrowIfUnreadable(tables.LoadCalendar(c.folder));
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    const std::filesystem::path out = c.args.Value("--out").value_or("");
    const BackTestResult result = IsNumbers3(kind) ? BackTest3(engine, tables, c.folder, c.today, out)
                                                   : BackTest4(engine, tables, c.folder, c.today, out);
    if (result.error) {
        throw DataError("cannot write the report " + result.summary.report.string() + ": " +
                        result.error.message());
    }
    c.out << FormatBackTestSummary(result.summary) << '\n';
    // The proposals of the last draws beside their results, by the method tested.
    return PastPredictionsReport(c, kind, IsNumbers3(kind) ? "zorome" : "straight", lastN, false);
}

}  // namespace digitrove::cli
