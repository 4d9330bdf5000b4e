#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "DataFolder.h"
#include "GameKind.h"
#include "LotteryTables.h"
#include "PastPredictions.h"
#include "PredictionEngine.h"

namespace digitrove {

// Hit flags: -1 = hit, 0 = no hit.
void CheckHit(GameKind kind, int winning, int proposed, std::int16_t& straight, std::int16_t& box,
              std::int16_t& mini);

// Report files in the data folder, one per game.
inline constexpr std::string_view kBackTestReport3 = "YOSO_RESULT.dat";
inline constexpr std::string_view kBackTestReport4 = "YOSO_RESULT4.dat";

// One report line in code page 932 with its CR LF: the draw number, "回  ",
// the number, a mark per hit kind and a closing space.
std::string BackTestLine(int kaisu, int number, bool straight, bool box, bool mini);

// One tested draw: whether it had a registered result and how the ten
// proposals hit it.
struct BackTestDraw {
    int draw = 0;
    int winning = -1;  // -1: no registered result
    bool withResult = false;
    bool straight = false, box = false, mini = false;
};

// What a back-test runs. The defaults are the maintainers' run: NUMBERS3 by
// the box method with a repeated digit from draw 200, NUMBERS4 from draw 100,
// up to the draw before the next draw.
struct BackTestOptions {
    // NUMBERS3: kMethodStraight, kMethodBox or kMethodZorome; 0 the default
    // (kMethodZorome). NUMBERS4 has one method and ignores it.
    int method = 0;
    // The first and last draw tested; the first is at least 1 and the last at
    // most the draw before the next draw.
    std::optional<int> firstDraw;
    std::optional<int> lastDraw;
    // Called after each tested draw with the draws done and the draws in the
    // range; false stops the run there (the report holds the draws done).
    std::function<bool(int done, int total)> progress;
};

struct BackTestSummary {
    GameKind kind = kNumbers3;
    int method = kMethodZorome;  // the NUMBERS3 method tested
    int firstDraw = 0;   // first draw tested
    int lastDraw = 0;    // last draw tested (firstDraw - 1 when none)
    int tested = 0;      // draws predicted
    int withResult = 0;  // of them, draws with a registered result
    // Draws where at least one of the ten proposals hit that way.
    int straightDraws = 0;
    int boxDraws = 0;
    int miniDraws = 0;
    // Draws that ten distinct, uniformly random proposals would hit on average
    // over the same draws.
    double chanceStraight = 0;
    double chanceBox = 0;
    double chanceMini = 0;
    int reportLines = 0;
    std::filesystem::path report;
    bool stopped = false;             // the progress callback ended the run early
    std::vector<BackTestDraw> draws;  // every tested draw, in order
};

struct BackTestResult {
    BackTestSummary summary;
    std::error_code error;  // set when the report could not be written
};

// Loads the game's results at file size, predicts every draw from the start
// draw (200 for NUMBERS3 with the repeated-digit box method, 100 for NUMBERS4)
// up to the draw before the next draw, and writes one report line per hit. A
// tested draw beyond the loaded records counts as not registered. `report`
// empty means the game's report file in the data folder. The calendar must be
// loaded in `tables`.
BackTestResult BackTest3(PredictionEngine& engine, LotteryTables& tables, const DataFolder& folder,
                         double today, const std::filesystem::path& report = {});
BackTestResult BackTest4(PredictionEngine& engine, LotteryTables& tables, const DataFolder& folder,
                         double today, const std::filesystem::path& report = {});
// The same for either game with a method, a range and a progress callback of
// one's choice; with default options it is BackTest3 or BackTest4.
BackTestResult RunBackTest(PredictionEngine& engine, LotteryTables& tables, const DataFolder& folder,
                           double today, GameKind kind, const BackTestOptions& options,
                           const std::filesystem::path& report = {});

// A few lines of plain text for people: draws tested, the hits of each kind
// with the 95 % interval of their rate beside what chance would give, and a
// sentence on what that means.
std::string FormatBackTestSummary(const BackTestSummary& summary);

}  // namespace digitrove
