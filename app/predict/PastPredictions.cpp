/*
 * Replays the prediction engine over recent draws and scores its proposals. RunPastPredictions
 * finds the last registered draw, fixes the engine's game and turns on its same-parity cache. It
 * then predicts each draw of the range with the method that the game and method number select. It
 * checks the ten proposals with CheckHit and adds up the draws that hit, along with the
 * random-pick baseline. A scope guard undoes the engine changes when the function leaves.
 */
#include "PastPredictions.h"

#include <algorithm>

#include "BackTest.h"
#include "HitChance.h"

namespace digitrove {

PastPredictionReport RunPastPredictions(PredictionEngine& engine, const LotteryTables& tables,
                                        GameKind kind, int method, int lastN) {
    PastPredictionReport report;
    const bool three = IsNumbers3(kind);
    const int records = static_cast<int>(std::min<std::int64_t>(
        std::max(tables.TousenCount, 0), static_cast<std::int64_t>(tables.TousenTable.size())));
    // Trailing unregistered slots are skipped, so the range ends at the last draw that has a
    // result.
    int lastRegistered = records;
    while (lastRegistered > 0 &&
           !tables.TousenTable[static_cast<std::size_t>(lastRegistered) - 1].IsRegistered()) {
        --lastRegistered;
    }
    if (lastRegistered == 0 || lastN < 1) return report;
    // Example: with the last registered draw 120 and lastN 50, the draws are 71 to 120; lastN 500
    // is cut down to all 120 draws.
    const int first = std::max(1, lastRegistered - std::min(lastN, lastRegistered) + 1);

    // The table and the game stay fixed for the whole run.
    struct Restore {
        PredictionEngine& engine;
        GameKind kind;
        ~Restore() {
            engine.CacheSameParityCounts(false);
            engine.gameKind = kind;
        }
    } restore{engine, engine.gameKind};
    engine.gameKind = kind;
    // The cache is built after the game is set, because the counts are taken for the engine's
    // current game.
    engine.CacheSameParityCounts(true);

    for (int draw = first; draw <= lastRegistered; ++draw) {
        PastPredictionRow row;
        row.draw = draw;
        if (!three) {
            engine.PredictNumbers4(draw, row.numbers);
        } else if (method == kMethodBox || method == kMethodZorome) {
            engine.PredictBox(draw, method == kMethodZorome, row.numbers);
        } else {
            engine.PredictStraightMini(draw, row.numbers);
        }
        ++report.tested;
        row.winning = tables.TousenTable[static_cast<std::size_t>(draw) - 1].Number;
        // The random baseline is summed only over draws with a result, in step with withResult.
        if (row.winning >= 0) {
            ++report.withResult;
            const TenRandomChance chance = ChanceOfTenRandom(kind, row.winning);
            report.chanceStraight += chance.straight;
            report.chanceBox += chance.box;
            report.chanceMini += chance.mini;
        }
        for (const int proposed : row.numbers) {
            std::int16_t straight = 0, box = 0, mini = 0;
            CheckHit(kind, row.winning, proposed, straight, box, mini);
            row.straight |= straight != 0;
            row.box |= box != 0;
            row.mini |= mini != 0;
        }
        report.straightDraws += row.straight;
        report.boxDraws += row.box;
        report.miniDraws += row.mini;
        report.rows.push_back(row);
    }
    return report;
}

}  // namespace digitrove
