#include <gtest/gtest.h>

#include "EngineRig.h"

using namespace digitrove;

namespace {

std::vector<int> Scores(const EngineRig& rig, int place) {
    return {rig.engine.YosoScoreTable[place].begin(), rig.engine.YosoScoreTable[place].begin() + 10};
}

// ---- Frequency scoring ----

TEST(ScoreByFrequency, PhaseZeroScoresTheHotDigitThenEveryDigit) {
    // Draws 1, 3, 5, 7, 9 (t - 10 .. t - 2 for t = 11) all have hundreds digit 7.
    EngineRig rig({712, 0, 734, 0, 756, 0, 789, 0, 701, 0});
    rig.engine.ScoreFrequencyPhase(0, 11, ScoreMode::PerPlace, WeightSet::Straight);
    EXPECT_EQ(Scores(rig, 2), (std::vector<int>{10, 10, 10, 10, 10, 10, 10, 20, 10, 10}));
}

TEST(ScoreByFrequency, PhaseThreeGivesEveryColdestDigitItsWeight) {
    // t = 51 counts the odd draws 1..49; their ones digits cycle through 0..4.
    std::vector<int> numbers(50, 999);
    for (int k = 1; k <= 49; k += 2) numbers[static_cast<std::size_t>(k - 1)] = 100 + (k / 2) % 5;
    {
        EngineRig rig(numbers);
        rig.engine.ScoreFrequencyPhase(3, 51, ScoreMode::PerPlace, WeightSet::Straight);
        EXPECT_EQ(Scores(rig, 4), (std::vector<int>{0, 0, 0, 0, 0, -20, -20, -20, -20, -20}));
        // Hundreds: only 1 appears, the nine others tie at 0.
        EXPECT_EQ(Scores(rig, 2), (std::vector<int>{-20, 0, -20, -20, -20, -20, -20, -20, -20, -20}));
        EXPECT_EQ(Scores(rig, 0), std::vector<int>(10, 0));
    }
    {
        EngineRig rig(numbers);
        rig.engine.ScoreFrequencyPhase(3, 51, ScoreMode::AllPlaces, WeightSet::Box);
        // All places together: 0 and 1 occur most (tens and hundreds), 5..9 never.
        EXPECT_EQ(Scores(rig, 0), (std::vector<int>{0, 0, 0, 0, 0, -10, -10, -10, -10, -10}));
        EXPECT_EQ(Scores(rig, 4), std::vector<int>(10, 0));
    }
}

TEST(ScoreByFrequency, PhaseFourColdPassesAddOneEvenToNegativeScores) {
    // t = 5 counts draws 1 and 3: 123 and 456. Over all places 0, 7, 8, 9 are
    // coldest (+1.2 -> +1), then 1..6 (+0.6 -> +1); then the hot digits of each
    // place get 2, and every digit 1 and 1 more.
    EngineRig rig({123, 0, 456, 0});
    rig.FillScores(-7);
    rig.engine.ScoreFrequencyPhase(4, 5, ScoreMode::PerPlace, WeightSet::Straight);
    EXPECT_EQ(Scores(rig, 2), (std::vector<int>{-4, -2, -4, -4, -2, -4, -4, -4, -4, -4}));
    EXPECT_EQ(Scores(rig, 3), (std::vector<int>{-4, -4, -2, -4, -4, -2, -4, -4, -4, -4}));
    EXPECT_EQ(Scores(rig, 4), (std::vector<int>{-4, -4, -4, -2, -4, -4, -2, -4, -4, -4}));
    EXPECT_EQ(Scores(rig, 0), std::vector<int>(10, -7));
    EXPECT_EQ(Scores(rig, 1), std::vector<int>(10, -7));

    // Place 0 with the box set has no cold passes: 3 to the hot digits, then 2 and 2 to all.
    EngineRig box({123, 0, 456, 0});
    box.engine.ScoreFrequencyPhase(4, 5, ScoreMode::AllPlaces, WeightSet::Box);
    EXPECT_EQ(Scores(box, 0), (std::vector<int>{4, 7, 7, 7, 7, 7, 7, 4, 4, 4}));
}

TEST(ScoreByFrequency, EmptyWindowsGiveEveryDigitEveryWeight) {
    struct Case {
        const char* name;
        GameKind kind;
        ScoreMode mode;
        WeightSet weights;
        std::vector<int> places;  // places that receive the points
        int points;
    };
    const Case cases[] = {
        // 10 + 10, 3 + 2, 0 + 0, -20, then +1 (only the first cold pass finds
        // digits: after it every count is 100) and 2 + 1 + 1.
        {"straight per place", kNumbers3, ScoreMode::PerPlace, WeightSet::Straight, {2, 3, 4}, 10},
        {"NUMBERS4", kNumbers4, ScoreMode::PerPlace, WeightSet::Straight, {1, 2, 3, 4}, 10},
        // 7 + 5, 4 + 3, 4 + 3, -10, 3 + 2 + 2.
        {"box on place 0", kNumbers3, ScoreMode::AllPlaces, WeightSet::Box, {0}, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineRig rig({}, c.kind);
        rig.engine.ScoreByFrequency(100, c.mode, c.weights);
        for (int s = 0; s < kPlaces; ++s) {
            const bool scored = std::find(c.places.begin(), c.places.end(), s) != c.places.end();
            EXPECT_EQ(Scores(rig, s), std::vector<int>(10, scored ? c.points : 0)) << "place " << s;
        }
    }
}

// ---- Repeat scoring ----

// Draws 1..29 with exactly `shared` consecutive pairs sharing a digit, then the
// base draw 30 = 112, which shares nothing with draw 29 (456).
std::vector<int> RepeatHistory(int shared) {
    std::vector<int> numbers;
    for (int k = 1; k <= 29; ++k) {
        if (k <= shared + 1) {
            numbers.push_back(777);
        } else {
            numbers.push_back((29 - k) % 2 == 0 ? 456 : 123);
        }
    }
    numbers.push_back(112);
    return numbers;
}

TEST(ScoreByRepeat, PointsFollowTheCountOfSharingPairs) {
    const std::pair<int, int> cases[] = {{12, 10}, {9, 10}, {8, 2}, {5, 2}, {4, -10}, {0, -10}};
    for (const auto& [shared, points] : cases) {
        SCOPED_TRACE(shared);
        EngineRig rig(RepeatHistory(shared));
        rig.engine.ScoreByRepeat(31);
        EXPECT_EQ(rig.stats.DigitCountTable[0][0], shared);
        // Base draw 112: digit 1 twice, digit 2 once.
        std::vector<int> expected(10, 0);
        expected[1] = 2 * points;
        expected[2] = points;
        EXPECT_EQ(Scores(rig, 0), expected);
    }
}

TEST(ScoreByRepeat, DigitsAreLookedUpInTheNextNumbersText) {
    struct Case {
        std::vector<int> numbers;
        int shared;
    };
    const Case cases[] = {
        {{305, 71}, 0},   // "71" has no 0: leading zeros are not part of the text
        {{305, 150}, 1},
        {{-1, 910}, 1},   // not registered: digits 10, and "10" occurs in "910"
        {{-1, 901}, 0},
        {{12, -1}, 1},    // "-1" holds the 1 of 012
    };
    for (const auto& c : cases) {
        EngineRig rig(c.numbers);
        rig.engine.ScoreByRepeat(3);
        EXPECT_EQ(rig.stats.DigitCountTable[0][0], c.shared) << c.numbers[0] << " then " << c.numbers[1];
    }
}

TEST(ScoreByRepeat, BaseDrawIsTheLastRecordForTargetsBeyondIt) {
    EngineRig rig({456, 112});
    rig.engine.ScoreByRepeat(40);  // window 10..38 lies past both records: c = 0
    std::vector<int> expected(10, 0);
    expected[1] = -20;
    expected[2] = -10;
    EXPECT_EQ(Scores(rig, 0), expected);

    EngineRig first({112});
    first.engine.ScoreByRepeat(1);  // no draw before draw 1: nothing to build on
    EXPECT_EQ(Scores(first, 0), std::vector<int>(10, 0));
}

// ---- Step scoring ----

TEST(ScoreByStep, MostFrequentDistancesAppliedToTheBaseDraw) {
    // One pair, 000 -> 011: distances 0 (hundreds), 3 (tens ring), 9 (ones ring).
    // Ranked distances: hundreds 0,1,2,3; tens 3,1,2,0; ones 9,1,2,3. Base 011.
    EngineRig rig({0, 11});
    rig.engine.ScoreByStep(3);
    EXPECT_EQ(Scores(rig, 2), (std::vector<int>{8, 8, 8, 8, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Scores(rig, 3), (std::vector<int>{0, 8, 8, 0, 0, 8, 0, 0, 8, 0}));
    EXPECT_EQ(Scores(rig, 4), (std::vector<int>{8, 0, 8, 0, 0, 0, 0, 0, 8, 8}));
}

TEST(ScoreByStep, WithoutPairsTheBaseDigitsGainFourSteps) {
    struct Case {
        GameKind kind;
        std::vector<int> numbers;
        std::vector<std::pair<int, int>> cells;  // (place, digit) that gain 32
    };
    const Case cases[] = {
        {kNumbers3, {123, 456, 789}, {{2, 7}, {3, 8}, {4, 9}}},
        {kNumbers4, {1234}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
    };
    for (const auto& c : cases) {
        EngineRig rig(c.numbers, c.kind);
        rig.engine.ScoreByStep(100);  // every window draw lies past the records
        for (int s = 0; s < kPlaces; ++s) {
            for (int d = 0; d <= 9; ++d) {
                const bool gains = std::find(c.cells.begin(), c.cells.end(), std::pair{s, d}) != c.cells.end();
                EXPECT_EQ(rig.Score(s, d), gains ? 32 : 0) << s << "," << d;
            }
        }
    }
}

TEST(ScoreByStep, UnregisteredBaseDrawAddsNothing) {
    EngineRig rig({123, -1});
    rig.engine.ScoreByStep(3);
    for (int s = 0; s < kPlaces; ++s) EXPECT_EQ(Scores(rig, s), std::vector<int>(10, 0));
}

// ---- Gap scoring ----

// Filler draws without the digit 5; digit 5 at the hundreds place of the given draws.
std::vector<int> GapHistory(GameKind kind, int length, const std::vector<int>& fives) {
    const bool three = kind == kNumbers3;
    std::vector<int> numbers(static_cast<std::size_t>(length), three ? 123 : 1234);
    for (const int k : fives) numbers[static_cast<std::size_t>(k - 1)] = three ? 523 : 1534;
    return numbers;
}

TEST(ScoreByGap, CurrentAbsenceAgainstShortestAverageAndLongestGap) {
    // Digit 5 at draws 11, 21, 36, 39: gaps 10, 15, 3 (min 3, average 9, max 15).
    struct Case {
        int absence;  // t - 39
        int perPlace3, allPlaces3, perPlace4;
    };
    const Case cases[] = {{12, 2, 2, 2}, {9, 4, 3, 4}, {5, 2, 1, 0}, {2, 0, 0, 0}, {15, -10, -10, -10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.absence);
        const int t = 39 + c.absence;
        const std::vector<int> fives = {11, 21, 36, 39};
        EngineRig three(GapHistory(kNumbers3, t - 1, fives));
        three.engine.ScoreByGap(t, ScoreMode::PerPlace);
        EXPECT_EQ(three.Score(2, 5), c.perPlace3);
        const GapRecord& r = three.engine.GapTable[2][5];
        EXPECT_EQ((std::vector<int>{r.GapCount, r.GapMin, r.GapAverage, r.GapMax, r.LastSeen}),
                  (std::vector<int>{3, 3, 9, 15, 39}));

        EngineRig all(GapHistory(kNumbers3, t - 1, fives));
        all.engine.ScoreByGap(t, ScoreMode::AllPlaces);
        EXPECT_EQ(all.Score(0, 5), c.allPlaces3);

        EngineRig four(GapHistory(kNumbers4, t - 1, fives), kNumbers4);
        four.engine.ScoreByGap(t, ScoreMode::PerPlace);
        EXPECT_EQ(four.Score(2, 5), c.perPlace4);
    }
}

TEST(ScoreByGap, AbsenceReachingTheLongestGapOrNeverSeenLosesTen) {
    // Seen at t-40, t-30, t-20, t-10: three gaps of 10 and c = 10 = max.
    EngineRig rig(GapHistory(kNumbers3, 59, {20, 30, 40, 50}));
    rig.engine.ScoreByGap(60, ScoreMode::PerPlace);
    EXPECT_EQ(rig.Score(2, 5), -10);
    EXPECT_EQ(rig.Score(2, 9), -10);  // never seen
    // 1 stands at the hundreds of all other draws: 41 gaps of 1 and 4 of 2
    // (average 1, max 2); seen last at t - 1, so c = 1 = average: (4 / 2) x 2.
    EXPECT_EQ(rig.Score(2, 1), 4);
    EngineRig once(GapHistory(kNumbers3, 59, {50}));
    once.engine.ScoreByGap(60, ScoreMode::PerPlace);
    EXPECT_EQ(once.Score(2, 5), -10);  // seen exactly once: no gap, max 0
}

TEST(ScoreByGap, ADigitTwiceInOneNumberCountsOnceOnPlaceZero) {
    EngineRig rig({557, 123, 123, 512});
    rig.engine.ScoreByGap(5, ScoreMode::AllPlaces);
    const GapRecord& r = rig.engine.GapTable[0][5];
    EXPECT_EQ(r.GapCount, 1);
    EXPECT_EQ(r.Gaps[0], 3);
    EXPECT_EQ(r.LastSeen, 4);
}

}  // namespace
