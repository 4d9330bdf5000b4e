#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "DigitRanking.h"
#include "GameKind.h"
#include "LotteryTables.h"
#include "StatsEngine.h"

namespace digitrove {

// Ten proposed numbers.
using YosoNumbers = std::array<int, 10>;

// Gaps between the appearances of one digit at one place within a window.
struct GapRecord {
    std::array<std::int32_t, 51> Gaps{};
    std::int32_t GapCount = 0;
    std::int32_t GapAverage = 0;
    std::int32_t GapMin = 1000;
    std::int32_t GapMax = 0;
    std::int32_t LastSeen = 0;  // draw number; 0 = not seen
};

using GapTableType = std::array<std::array<GapRecord, 10>, kPlaces>;

enum class ScoreMode { PerPlace, AllPlaces };
enum class WeightSet { Straight, Box };

// Rank combinations of the box methods, one row per proposed number.
extern const std::array<std::array<int, 3>, 10> BoxCombo3;
extern const std::array<std::array<int, 2>, 10> BoxCombo2;

// How the methods build their numbers from ranked digits (rank 0 = best).
// Straight and mini: the best hundreds digit with the three best tens and ones
// digits, then the fourth hundreds digit with the best ones and tens digits.
YosoNumbers ComposeStraightMini(const DigitOrder& hundreds, const DigitOrder& tens, const DigitOrder& ones);
// Box: three digits of the five best by BoxCombo3 placed by `distinctArrangement`
// (0 S,M,L; 1 S,L,M; 2 M,S,L; 3 M,L,S; 4 L,S,M; 5 L,M,S), or with `zorome` two
// digits by BoxCombo2 placed by `repeatedArrangement` (0 L,L,S; 1 L,S,L;
// 2 S,L,L; 3 S,S,L; 4 S,L,S; 5 L,S,S).
YosoNumbers ComposeBox(const DigitOrder& ranks, bool zorome, int distinctArrangement,
                       int repeatedArrangement);
// NUMBERS4's thousands digit: the last of K(r), K(r+1), ..., K(r+4) (mod 4) found
// among the first four pair-ranked digits, else K(0); advances the rotation r.
int ChooseThousands(const DigitOrder& thousands, const DigitOrder& pairs, int& rotation);

// Scores the ten digits of each place for a target draw from the draws before
// it and builds ten proposed numbers. Deterministic: the same history and
// target always give the same numbers. Draws outside the loaded results (below
// draw 1 or beyond the last record) add nothing to any window.
class PredictionEngine {
public:
    PredictionEngine(const LotteryTables& tables, StatsEngine& stats) : tables_(tables), stats_(stats) {}

    DigitTable YosoScoreTable{};
    GapTableType GapTable{};
    GameKind gameKind = kNumbers3;

    // Runs between analyses so that a program can keep its window alive.
    std::function<void()> yieldHook;

    // The analyses.
    void ScoreByFrequency(int t, ScoreMode mode, WeightSet weights);
    // One phase (0 to 4) of frequency scoring.
    void ScoreFrequencyPhase(int phase, int t, ScoreMode mode, WeightSet weights);
    void ScoreByRepeat(int t);
    void ScoreByStep(int t);
    void ScoreByGap(int t, ScoreMode mode);

    // The methods.
    void PredictStraightMini(int t, YosoNumbers& numbers);
    void RankBoxDigits(int t, DigitOrder& ranks);
    void CountArrangements(int t, int& distinctArrangement, int& repeatedArrangement);
    void PredictBox(int t, bool zorome, YosoNumbers& numbers);
    void RankThousandsByPair(int t, int tens, int ones, DigitOrder& pairs);
    void PredictNumbers4(int t, YosoNumbers& numbers);

    // Digits of the place's scores ranked by SortDigitsByCount.
    DigitOrder RankPlace(int place) const;

    const LotteryTables& Tables() const { return tables_; }

    // Keeps running digit counts of the draws of each parity, so that the
    // last phase of frequency scoring (every earlier draw of the target's
    // parity) costs one lookup instead of a pass over the history. Only valid
    // while the results table and the game stay as they are: the back-test
    // turns it on for its run and off again.
    void CacheSameParityCounts(bool on);

private:
    void Yield() const {
        if (yieldHook) yieldHook();
    }
    void ClearScores();
    DigitCounts CountsOf(int place) const;
    // Number of draw n as the windows read it; -1 for a draw outside the table.
    int NumberOf(int n) const;
    // The draw whose digits the repeat and step analyses build on.
    int BaseDraw(int t) const;

    const LotteryTables& tables_;
    StatsEngine& stats_;
    // parityCounts_[i]: counts of the draws k <= i with k of the parity of i.
    std::vector<DigitTable> parityCounts_;
};

}  // namespace digitrove
