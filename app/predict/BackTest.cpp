/*
 * Replays the prediction engine over past draws and matches each draw's ten proposals against the
 * stored winning number. It writes one line per hit into a report and keeps totals for a summary.
 * Run does the work for BackTest3, BackTest4 and RunBackTest: CheckHit decides each hit,
 * BackTestLine formats it, and HitChance supplies what ten random numbers would give.
 * FormatBackTestSummary turns the finished summary into text. The engine's same-parity cache is on
 * for the run and off again whenever Run leaves.
 */
#include "BackTest.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "AtomicWrite.h"
#include "FolderLock.h"
#include "HitChance.h"

namespace digitrove {
namespace {

// Code page 932 texts of the report.
constexpr std::string_view kKaiSpaces = "\x89\xf1  ";                         // 回
constexpr std::string_view kStraightMark = "\xbd\xc4\xda\xb0\xc4  ";          // ｽﾄﾚｰﾄ
constexpr std::string_view kBoxMark = "\xce\xde\xaf\xb8\xbd  ";               // ﾎﾞｯｸｽ
constexpr std::string_view kMiniMark = "\xd0\xc6  ";                          // ﾐﾆ

// The last `width` characters of "0000" followed by the number's decimal text.
std::string Tail(int number, std::size_t width) {
    // Padding before cutting keeps leading zeros: Tail(7, 3) is "007" and Tail(1234, 3) is "234".
    // A value of -1 gives "0000-1", cut to "0-1" for width 3.
    const std::string text = "0000" + std::to_string(number);
    return text.substr(text.size() - width);
}

BackTestResult Run(PredictionEngine& engine, LotteryTables& tables, const DataFolder& folder,
                   double today, const std::filesystem::path& report, GameKind kind, const BackTestOptions& options) {
    const bool three = IsNumbers3(kind);
    BackTestResult result;
    BackTestSummary& s = result.summary;
    s.kind = kind;
    // NUMBERS4 always records kMethodStraight. For NUMBERS3, any method other than straight or
    // box, including the default 0, becomes kMethodZorome.
    s.method = !three ? kMethodStraight
               : options.method == kMethodStraight || options.method == kMethodBox ? options.method
                                                                                   : kMethodZorome;
    s.report = report.empty() ? folder.Resolve(three ? kBackTestReport3 : kBackTestReport4) : report;
    // The report in the data folder is written under the folder's lock.
    std::optional<FolderLock> lock;
    // Only the default report inside the data folder takes the folder lock, and a caller's own
    // path is written without it. When the lock is not held, Run returns before loading anything;
    // the summary then has only kind, method and report set.
    if (report.empty()) {
        lock.emplace(folder.Root());
        if (!lock->Held()) {
            result.error = lock->Error();
            return result;
        }
    }

    tables.LoadResults(folder, kind, TableSizing::FileSize);
    const int last = FindNextDraw(tables.TyusenDates, tables.TyusenCount, today);
    s.firstDraw = std::max(1, options.firstDraw.value_or(three ? 200 : 100));
    // Example with next draw 6000 and no options: firstDraw is 200 for NUMBERS3, lastDraw is 5999
    // and total is 5800. A lastDraw option past 5999 is cut to 5999. A range ending before
    // firstDraw becomes firstDraw - 1, so total is 0 and the loop does nothing.
    s.lastDraw = std::max(std::min(last - 1, options.lastDraw.value_or(last - 1)), s.firstDraw - 1);
    const int total = s.lastDraw - s.firstDraw + 1;

    // The report is put together here and replaces the file whole at the end,
    // so an earlier report stays as it was until then.
    std::ostringstream out;

    // The table and the game stay fixed for the whole run.
    engine.gameKind = kind;
    engine.CacheSameParityCounts(true);
    // The destructor switches the cache off on every way out of Run, including an exception from
    // the engine.
    struct CacheOff {
        PredictionEngine& engine;
        ~CacheOff() { engine.CacheSameParityCounts(false); }
    } cacheOff{engine};

    YosoNumbers numbers{};
    for (int c = s.firstDraw; c <= s.lastDraw; ++c) {
        if (three) {
            // A NUMBERS3 prediction is preceded by setting the draw in tables.NextDrawIndex, while
            // NUMBERS4 leaves that field as it is.
            tables.NextDrawIndex = c;
            if (s.method == kMethodStraight) {
                engine.PredictStraightMini(c, numbers);
            } else {
                engine.PredictBox(c, s.method == kMethodZorome, numbers);
            }
        } else {
            engine.PredictNumbers4(c, numbers);
        }
        ++s.tested;
        // A draw past the loaded records has no record, so winning is kNotRegistered; the draw
        // counts as tested but not as having a result.
        const TousenRecord* record = c <= tables.TousenCount ? tables.Record(c) : nullptr;
        const int winning = record ? record->Number : kNotRegistered;
        if (winning >= 0) {
            ++s.withResult;
            // Chances are summed only over draws with a result, matching the withResult
            // denominator used in the summary.
            const TenRandomChance chance = ChanceOfTenRandom(kind, winning);
            s.chanceStraight += chance.straight;
            s.chanceBox += chance.box;
            s.chanceMini += chance.mini;
        }
        bool straightHit = false, boxHit = false, miniHit = false;
        // Each hitting proposal adds its own report line, but a draw counts once per kind however
        // many proposals hit it that way.
        for (const int proposed : numbers) {
            std::int16_t straight, box, mini;
            CheckHit(kind, winning, proposed, straight, box, mini);
            if (!straight && !box && !mini) continue;
            // The line shows the proposed number for NUMBERS3 and the winning number for NUMBERS4.
            out << BackTestLine(record->Kaisu, three ? proposed : winning, straight, box, mini);
            ++s.reportLines;
            straightHit |= straight != 0;
            boxHit |= box != 0;
            miniHit |= mini != 0;
        }
        s.straightDraws += straightHit;
        s.boxDraws += boxHit;
        s.miniDraws += miniHit;
        s.draws.push_back({c, winning, winning >= 0, straightHit, boxHit, miniHit});
        // A false from the callback ends the run after this draw and cuts lastDraw back to it.
        // stopped is set only when draws were left, so a false on the last draw is not a stop.
        if (options.progress && !options.progress(s.tested, total)) {
            s.stopped = c < s.lastDraw;
            s.lastDraw = c;
            break;
        }
    }
    // The report is written even after an early stop, and it holds the lines gathered so far.
    result.error = WriteFileAtomically(s.report, out.str());
    return result;
}

std::string Rate(int hits, double chance, int draws) {
    char text[160];
    const auto interval = HitRateInterval(hits, draws);
    // Without a draw with a result there is no interval, so only the count is shown. Otherwise,
    // for example, 3 hits in 1000 draws read 0.30%.
    if (!interval) {
        std::snprintf(text, sizeof text, "%d draw%s", hits, hits == 1 ? "" : "s");
    } else {
        std::snprintf(text, sizeof text,
                      "%d draw%s (%.2f%%, 95%% interval %.2f%%-%.2f%%); ten random numbers: %.1f draws (%.2f%%)",
                      hits, hits == 1 ? "" : "s", 100.0 * hits / draws, 100.0 * interval->low,
                      100.0 * interval->high, chance, 100.0 * chance / draws);
    }
    return text;
}

const char* MethodLabel(GameKind kind, int method) {
    if (!IsNumbers3(kind)) return "straight";
    if (method == kMethodStraight) return "straight and mini";
    if (method == kMethodBox) return "box, no repeated digit";
    return "box, repeated digit only";
}

}  // namespace

void CheckHit(GameKind kind, int winning, int proposed, std::int16_t& straight, std::int16_t& box,
              std::int16_t& mini) {
    // All flags start at 0, and a game other than the two returns with no hit.
    straight = box = mini = 0;
    if (kind != kNumbers3 && kind != kNumbers4) return;
    const std::size_t width = kind == kNumbers3 ? 3 : 4;
    const std::string w = Tail(winning, width);
    std::string p = Tail(proposed, width);
    // A straight compares the numbers themselves, not their padded text.
    if (winning == proposed) straight = -1;
    std::sort(p.begin(), p.end());
    // Walking every ordering of the sorted proposed digits tests whether the winning text is one
    // of them. For 123 against 312 box is set, and any straight hit is also a box hit.
    do {
        if (p == w) box = -1;
    } while (std::next_permutation(p.begin(), p.end()));
    if (kind == kNumbers3) {
        const std::string pTail = Tail(proposed, width);
        // Mini compares the last two digits: proposed 512 and winning 912 both end in "12".
        if (w.substr(1) == pTail.substr(1)) mini = -1;
    }
}

std::string BackTestLine(int kaisu, int number, bool straight, bool box, bool mini) {
    std::string line = std::to_string(kaisu);
    line += kKaiSpaces;
    // The number is not padded, so 7 appears as "7", not "007".
    line += std::to_string(number);
    if (straight) line += kStraightMark;
    if (box) line += kBoxMark;
    if (mini) line += kMiniMark;
    line += " \r\n";
    return line;
}

BackTestResult BackTest3(PredictionEngine& engine, LotteryTables& tables, const DataFolder& folder,
                         double today, const std::filesystem::path& report) {
    // Empty options give the default range and, through Run's method rule, the kMethodZorome
    // method for NUMBERS3.
    return Run(engine, tables, folder, today, report, kNumbers3, {});
}

BackTestResult BackTest4(PredictionEngine& engine, LotteryTables& tables, const DataFolder& folder,
                         double today, const std::filesystem::path& report) {
    return Run(engine, tables, folder, today, report, kNumbers4, {});
}

BackTestResult RunBackTest(PredictionEngine& engine, LotteryTables& tables, const DataFolder& folder,
                           double today, GameKind kind, const BackTestOptions& options,
                           const std::filesystem::path& report) {
    return Run(engine, tables, folder, today, report, kind, options);
}

std::string FormatBackTestSummary(const BackTestSummary& s) {
    const bool three = IsNumbers3(s.kind);
    std::string text = std::string(GameName(s.kind)) + " back-test (" + MethodLabel(s.kind, s.method) + "): ";
    // With no draw tested, lastDraw is firstDraw - 1, so only the first draw is printed.
    if (s.tested == 0) {
        text += "no draw to test (draws from " + std::to_string(s.firstDraw) +
                " up to the draw before the next draw).\n";
    } else {
        text += "draws " + std::to_string(s.firstDraw) + " to " + std::to_string(s.lastDraw) + ", " +
                std::to_string(s.tested) + " tested" + (s.stopped ? " before the run was stopped" : "") +
                ", " + std::to_string(s.withResult) + " with a result.\n";
        // Rates divide by withResult rather than tested, because only draws with a result can hit.
        text += "  straight: " + Rate(s.straightDraws, s.chanceStraight, s.withResult) + "\n";
        text += "  box:      " + Rate(s.boxDraws, s.chanceBox, s.withResult) + "\n";
        if (three) text += "  mini:     " + Rate(s.miniDraws, s.chanceMini, s.withResult) + "\n";
        std::vector<KindAgainstChance> kinds = {
            {"straight", CompareWithChance(s.straightDraws, s.chanceStraight, s.withResult)},
            {"box", CompareWithChance(s.boxDraws, s.chanceBox, s.withResult)}};
        if (three) kinds.push_back({"mini", CompareWithChance(s.miniDraws, s.chanceMini, s.withResult)});
        const std::string sentence = ChanceSentence(kinds);
        // The sentence is empty, and left out, when no kind has an interval, as when withResult is
        // 0.
        if (!sentence.empty()) text += sentence + "\n";
    }
    text += "Report: " + s.report.string() + " (" + std::to_string(s.reportLines) + " lines)\n";
    return text;
}

}  // namespace digitrove
