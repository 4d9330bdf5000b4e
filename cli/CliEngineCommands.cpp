/*
 * Implements the engine-backed commands: predict, stats, find and back-test. Each one loads a
 * game's results through LoadGame, runs StatsEngine and PredictionEngine or the range-stat and
 * finder functions, and prints plain text or, with --json, one JSON object. Draw numbers from
 * options pass through DrawOption, which clamps them. The range-based outputs name the effective
 * range, clamped to draw 1 and to the number of loaded results. PredictionTarget settles the draw
 * to predict and stores it in tables.NextDrawIndex before the engines are built over the tables.
 * NextDrawProposals follows the same path without printing.
 */
#include <algorithm>
#include <climits>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <vector>

#include "BackTest.h"
#include "CliCommands.h"
#include "LotteryFiles.h"
#include "NumberFinder.h"
#include "OleDate.h"
#include "PredictionEngine.h"
#include "RangeStats.h"
#include "StatsEngine.h"

namespace digitrove::cli {
namespace {

// Index 0 names the whole-number row of a DigitTable, and 1 to 4 the places from thousands down. A
// three-digit game has no thousands place, which is why its row 1 is skipped.
const char* const kPlaceNames[] = {"all", "thousands", "hundreds", "tens", "ones"};

// Zero-pads to the game's digit count, so 7 in a four-digit game becomes "0007".
std::string Padded(int number, GameKind kind) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", DigitCount(kind), number);
    return text;
}

// Writes the first `count` elements, which `values` must hold. For example, {3,0,5} with count 3
// gives "[3,0,5]".
template <typename Range>
std::string JsonArray(const Range& values, std::size_t count) {
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i) text += ',';
        text += std::to_string(values[i]);
    }
    return text + "]";
}

// One inner array of 10 counts per row, kPlaces rows in all.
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

}  // namespace

// Loads the results of a game at file size after checking that they can be read.
void LoadGame(const CliContext& c, LotteryTables& tables, GameKind kind) {
    RequireDataFile(c.folder, ResultFileName(kind), std::string(GameName(kind)) + " results");
    ThrowIfUnreadable(tables.LoadResults(c.folder, kind, TableSizing::FileSize));
    WarnOfCorruptRecords(c, kind, tables);
}

namespace {

// A real number for JSON and plain text: up to six significant digits.
std::string Real(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// The names of the game's places, from the highest.
std::vector<const char*> GamePlaceNames(GameKind kind) {
    std::vector<const char*> names;
    for (int s = FirstPlace(kind); s < kPlaces; ++s) names.push_back(kPlaceNames[s]);
    return names;
}

// Keys are written as they are, without escaping. A comma is added once the text holds more than
// the opening brace.
template <typename Map>
std::string JsonCounts(const Map& counts) {
    std::string text = "{";
    for (const auto& [key, count] : counts) {
        if (text.size() > 1) text += ',';
        text += "\"" + key + "\":" + std::to_string(count);
    }
    return text + "}";
}

// The kinds of `stats` that take their range from --first and --last, both
// optional (default: every draw).
bool RangeStatKind(const std::string& kind) {
    return kind == "overdue" || kind == "sums" || kind == "patterns" || kind == "uniformity";
}

// --first defaults to 1 and --last to kMaxDrawNumber. The range text is clamped for display:
// --first 0 and --last 99999 with 5000 results reads "draws 1 to 5000".
int RangeStatsCommand(const CliContext& c, GameKind kind, const std::string& statKind) {
    const int first = DrawOption(c, "--first", 1);
    const int last = DrawOption(c, "--last", kMaxDrawNumber);
    LotteryTables tables;
    LoadGame(c, tables, kind);
    const bool json = c.args.Has("--json");
    const std::vector<const char*> places = GamePlaceNames(kind);
    const std::string range = "draws " + std::to_string(std::max(first, 1)) + " to " +
                              std::to_string(std::min(last, tables.TousenCount));
    char line[160];
    if (statKind == "overdue") {
        const OverdueTable t = CountOverdue(tables, kind, first, last);
        if (json) {
            c.out << "{\"since\":[";
            for (std::size_t p = 0; p < t.since.size(); ++p) c.out << (p ? "," : "") << JsonArray(t.since[p], 10);
            c.out << "]}\n";
            return kExitOk;
        }
        c.out << "Draws since each digit last came at each place, " << range << " (- not at all):\n";
        std::snprintf(line, sizeof line, "%-10s", "");
        c.out << line;
        for (int d = 0; d <= 9; ++d) {
            std::snprintf(line, sizeof line, "%6d", d);
            c.out << line;
        }
        c.out << '\n';
        for (std::size_t p = 0; p < t.since.size(); ++p) {
            std::snprintf(line, sizeof line, "%-10s", places[p]);
            c.out << line;
            for (int d = 0; d <= 9; ++d) {
                const int since = t.since[p][static_cast<std::size_t>(d)];
                // A negative count means the digit never came at that place and is shown as "-".
                std::snprintf(line, sizeof line, "%6s", since < 0 ? "-" : std::to_string(since).c_str());
                c.out << line;
            }
            c.out << '\n';
        }
        return kExitOk;
    }
    if (statKind == "sums") {
        const std::vector<int> counts = CountDigitSums(tables, kind, first, last);
        if (json) {
            c.out << "{\"counts\":" << JsonArray(counts, counts.size()) << "}\n";
            return kExitOk;
        }
        c.out << "Digit sums of " << range << ":\n";
        // The index of each count is the digit sum it stands for.
        for (std::size_t s = 0; s < counts.size(); ++s) {
            std::snprintf(line, sizeof line, "  %2zu: %d\n", s, counts[s]);
            c.out << line;
        }
        return kExitOk;
    }
    if (statKind == "patterns") {
        const PatternCounts counts = CountPatterns(tables, kind, first, last);
        if (json) {
            c.out << "{\"odd_even\":" << JsonCounts(counts.oddEven) << ",\"high_low\":" << JsonCounts(counts.highLow)
                  << "}\n";
            return kExitOk;
        }
        c.out << "Odd (O) and even (E) digits by place, from the highest, " << range << ":\n";
        for (const auto& [pattern, count] : counts.oddEven) c.out << "  " << pattern << ": " << count << '\n';
        c.out << "High (H, 5-9) and low (L, 0-4) digits by place:\n";
        for (const auto& [pattern, count] : counts.highLow) c.out << "  " << pattern << ": " << count << '\n';
        return kExitOk;
    }
    // Any kind that reaches this point is uniformity, the last of the four range kinds.
    const UniformityTest t = TestUniformity(tables, kind, first, last);
    if (json) {
        c.out << "{\"chi2\":[";
        for (std::size_t p = 0; p < t.chi2.size(); ++p) c.out << (p ? "," : "") << Real(t.chi2[p]);
        c.out << "],\"p\":[";
        for (std::size_t p = 0; p < t.p.size(); ++p) c.out << (p ? "," : "") << Real(t.p[p]);
        c.out << "]}\n";
        return kExitOk;
    }
    c.out << "Chi-square test of each place's digits against equal chances, " << range << " ("
          << t.draws << " draws, " << kUniformityDegrees << " degrees of freedom):\n";
    for (std::size_t p = 0; p < t.chi2.size(); ++p) {
        std::snprintf(line, sizeof line, "  %-10s chi2 %10s  p %s\n", places[p], Real(t.chi2[p]).c_str(),
                      Real(t.p[p]).c_str());
        c.out << line;
    }
    c.out << "A p below 0.05 at a place says its digits are unlikely to come from fair draws of equal chances;\n"
             "one such place in twenty is expected by chance alone.\n";
    return kExitOk;
}

// The draw a prediction is for: --target, else the next draw of the calendar
// (extended by rule), else the one after the last result, with a note.
int PredictionTarget(const CliContext& c, LotteryTables& tables) {
    LoadCalendarAhead(c, tables);
    int target = 0;
    // A given --target is used as it is; PredictCommand checks that it is at least 1.
    if (c.args.Value("--target")) {
        target = DrawOption(c, "--target", 1);
    } else {
        // Today's draw gives way to the following one once its result is in.
        target = FindTargetDraw(tables, c.today);
        if (target == 0) {
            const int passed = FindNextDraw(tables.TyusenDates, tables.TyusenCount, c.today);
            // With no usable calendar draw, the draw after the last loaded result is predicted,
            // and a note on the error stream explains why.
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
    return target;
}

// For a four-digit game, the method is not looked at. For a three-digit game, "straight" selects
// the straight-mini prediction, and every other method a box prediction, with the zorome flag set
// only for "zorome".
void RunPredictionMethod(PredictionEngine& engine, GameKind kind, const std::string& method, int target,
                         YosoNumbers& numbers) {
    if (!IsNumbers3(kind)) {
        engine.PredictNumbers4(target, numbers);
    } else if (method == "straight") {
        engine.PredictStraightMini(target, numbers);
    } else {
        engine.PredictBox(target, method == "zorome", numbers);
    }
}

}  // namespace

// Expects `tables` to hold the game's results already; it loads only the calendar, through
// PredictionTarget.
YosoNumbers NextDrawProposals(const CliContext& c, LotteryTables& tables, GameKind kind, const std::string& method) {
    const int target = PredictionTarget(c, tables);
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    YosoNumbers numbers{};
    RunPredictionMethod(engine, kind, method, target, numbers);
    return numbers;
}

int PredictCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    const std::string method = MethodOption(c.args, kind);
    // Integer gives an empty optional for a value that is not a number, and an empty optional
    // compares below 1, so such a value is refused as well.
    if (c.args.Value("--target") && c.args.Integer("--target") < 1) {
        throw UsageError("--target must be a draw number from 1 up");
    }

    LotteryTables tables;
    LoadGame(c, tables, kind);
    const int target = PredictionTarget(c, tables);
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    YosoNumbers numbers{};
    RunPredictionMethod(engine, kind, method, target, numbers);

    if (c.args.Has("--json")) {
        c.out << "{\"game\":" << kind << ",\"method\":\"" << method << "\",\"target\":" << target
              << ",\"numbers\":" << JsonArray(numbers, 10)
              << ",\"scores\":" << JsonTable(engine.YosoScoreTable) << "}\n";
    } else {
        // Plain text is one zero-padded proposal per line, with no scores.
        for (const int n : numbers) c.out << Padded(n, kind) << '\n';
    }
    return kExitOk;
}

int StatsCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    const auto statKind = c.args.Value("--kind");
    if (!statKind) {
        throw UsageError("command 'stats' needs --kind digits|zorome|linkage|pairs|overdue|sums|patterns|uniformity");
    }
    // The range kinds are sent off first, so only the other four need both --first and --last.
    if (RangeStatKind(*statKind)) return RangeStatsCommand(c, kind, *statKind);
    if (*statKind != "digits" && *statKind != "zorome" && *statKind != "linkage" && *statKind != "pairs") {
        throw UsageError("--kind must be digits, zorome, linkage or pairs, or overdue, sums, patterns or uniformity, not '" +
                         *statKind + "'");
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
        // Listing stops at the first zero count. Each code holds the first digit in its tens and
        // the second in its ones, so 37 prints as 3-7.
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
            // Row 1, the thousands place, is skipped for a three-digit game.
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
    // Row 0 holds the category totals and row 4 the count for each digit, for both zorome and
    // linkage.
    if (zorome) {
        c.out << "Repeated digits in draws " << first << " to " << last << ":\n"
              << "  all digits different: " << t[0][0] << "\n  a digit twice:        " << t[0][1]
              << "\n  a digit three times:  " << t[0][2] << '\n';
        // A fourth category exists only for four-digit games.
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

namespace {

// The query of --number: digits of a number (padded to the game's width), or
// the game's full width of places, each a digit or a free place (* or ?).
FindQuery FindOptionQuery(const std::string& text, GameKind kind, bool box) {
    const std::size_t width = static_cast<std::size_t>(DigitCount(kind));
    const auto isDigit = [](char ch) { return ch >= '0' && ch <= '9'; };
    const auto isFree = [](char ch) { return ch == '*' || ch == '?'; };
    if (std::any_of(text.begin(), text.end(), isFree)) {
        if (text.size() != width || !std::all_of(text.begin(), text.end(), [&](char ch) { return isDigit(ch) || isFree(ch); })) {
            throw UsageError("--number: '" + text + "' needs " + std::to_string(width) + " places for " +
                             std::string(GameName(kind)) + ", each a digit or * (or ?) for a free place");
        }
        if (!std::any_of(text.begin(), text.end(), isDigit)) {
            throw UsageError("--number: '" + text + "' needs at least one digit at a fixed place");
        }
        if (box) throw UsageError("--box cannot be used with free places (* or ?) in --number");
        FindQuery query;
        for (const char ch : text) query.digits.push_back(isDigit(ch) ? ch - '0' : -1);
        return query;
    }
    // Plain digits may be shorter than the width. For example, "42" goes to NumberQuery as 42, and
    // the shorter number is padded to the game's width.
    if (text.empty() || text.size() > width || !std::all_of(text.begin(), text.end(), isDigit)) {
        throw UsageError("--number: '" + text + "' is not a " + std::string(GameName(kind)) + " number (0 to " +
                         std::string(width, '9') + ")");
    }
    return NumberQuery(std::stoi(text), kind, box);
}

// The query as the plain text names it: 0123, or 1*3* with its free places.
std::string QueryText(const FindQuery& query) {
    std::string text;
    // A free place given as ? is printed back as *.
    for (const int d : query.digits) text += d < 0 ? '*' : static_cast<char>('0' + d);
    return text;
}

}  // namespace

int FindCommand(const CliContext& c) {
    const GameKind kind = GameOption(c.args);
    const auto text = c.args.Value("--number");
    if (!text) throw UsageError("command 'find' needs --number N");
    const bool box = c.args.Has("--box");
    const FindQuery query = FindOptionQuery(*text, kind, box);
    const int first = DrawOption(c, "--first", 1);
    const int last = DrawOption(c, "--last", kMaxDrawNumber);

    LotteryTables tables;
    LoadGame(c, tables, kind);
    const FindResult result = FindNumber(tables, kind, query, first, last);
    if (c.args.Has("--json")) {
        c.out << "{\"hits\":[";
        for (std::size_t i = 0; i < result.hits.size(); ++i) {
            const FindHit& hit = result.hits[i];
            c.out << (i ? "," : "") << "{\"draw\":" << hit.draw << ",\"date\":\"" << FormatOleDate(hit.date)
                  << "\",\"number\":\"" << Padded(hit.number, kind) << "\",\"match\":\""
                  << FindMatchName(hit.match) << "\"}";
        }
        // last is JSON null when no draw matched in the range.
        c.out << "],\"last\":" << (result.lastHit ? std::to_string(*result.lastHit) : "null") << "}\n";
        return kExitOk;
    }
    const std::string range = "draws " + std::to_string(std::max(first, 1)) + " to " +
                              std::to_string(std::min(last, tables.TousenCount));
    for (const FindHit& hit : result.hits) {
        char line[96];
        std::snprintf(line, sizeof line, "%6d  %s  %s  %s\n", hit.draw, FormatOleDate(hit.date).c_str(),
                      Padded(hit.number, kind).c_str(), std::string(FindMatchName(hit.match)).c_str());
        c.out << line;
    }
    if (!result.lastHit) {
        c.out << QueryText(query) << (box ? " in any order" : "") << " did not come in " << range << ".\n";
        return kExitOk;
    }
    // A value of 0 means the match was the last loaded draw.
    const int ago = *result.DrawsAgo();
    c.out << QueryText(query) << (box ? " in any order" : "") << " came " << result.hits.size()
          << (result.hits.size() == 1 ? " time" : " times") << " in " << range << "; last in draw "
          << *result.lastHit << ", "
          << (ago == 0 ? std::string("the last draw") : std::to_string(ago) + (ago == 1 ? " draw ago" : " draws ago"))
          << ".\n";
    return kExitOk;
}

int BackTestCommand(const CliContext& c) {
    // Every option is read before anything is written.
    const GameKind kind = GameOption(c.args);
    const int lastN = LastDrawsOption(c.args);
    LotteryTables tables;
    LoadGame(c, tables, kind);
    RequireDataFile(c.folder, kTyusenFileName, "draw calendar");
    // The calendar is loaded as stored, not extended by rule as in PredictionTarget.
    ThrowIfUnreadable(tables.LoadCalendar(c.folder));
    StatsEngine stats(tables);
    PredictionEngine engine(tables, stats);
    // Without --out, an empty path is passed to the back-test.
    const std::filesystem::path out = c.args.Value("--out").value_or("");
    const BackTestResult result = IsNumbers3(kind) ? BackTest3(engine, tables, c.folder, c.today, out)
                                                   : BackTest4(engine, tables, c.folder, c.today, out);
    // Only a failure to write the report is turned into an error here.
    if (result.error) {
        throw DataError("cannot write the report " + result.summary.report.string() + ": " +
                        result.error.message());
    }
    c.out << FormatBackTestSummary(result.summary) << '\n';
    // The proposals of the last draws beside their results, by the method tested.
    return PastPredictionsReport(c, kind, IsNumbers3(kind) ? "zorome" : "straight", lastN, false);
}

}  // namespace digitrove::cli
